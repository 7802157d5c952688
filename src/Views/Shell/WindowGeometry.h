// Where a window or sheet opens: the place and size it had when it was last hidden (kept in the
// user's settings under "windowGeometry/<name>"), else its default size, a sheet over its parent
// and a window in the middle of the screen; always within the available area of a screen, so a
// window saved on a screen that has gone, or larger than this one, opens whole on the screen there
// is. adopt() makes it as a child of the
// window, and it goes with the window. Main thread only.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

namespace tessaroy::views {

class WindowGeometry final : public QObject {
public:
    static void adopt(QWidget& window, const QString& name, QSize defaultSize);
    // `wanted` no larger than `available` and moved inside it.
    static QRect clamped(QRect wanted, const QRect& available);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowGeometry(QWidget& window, const QString& name);
    void keepOnScreen();

    QWidget& window_;
    QString key_;
};

} // namespace tessaroy::views
