// Keeps a scroll area's wheel for scrolling: a combo box, slider or spin box inside it takes the
// wheel only while it has the keyboard focus, so scrolling past one under the pointer never
// changes its value. Those controls stop taking the focus from the wheel; the wheel they refuse
// scrolls the area. Installed once on an area, it covers the controls added to it later too.
// Owned by the scroll area it guards; main thread only.
#pragma once

#include <QObject>

class QAbstractScrollArea;

namespace tessaroy::views {

class WheelFocusGuard final : public QObject {
    Q_OBJECT
public:
    static void install(QAbstractScrollArea& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WheelFocusGuard(QAbstractScrollArea& area);
    void watch(QObject* object);

    QAbstractScrollArea& m_area;
};

} // namespace tessaroy::views
