// The strip under the multiview grid that sizes the drawer: 10 high over the full width with a centred
// grip. It reports when a drag begins and, for every move after the pointer has gone 2 from where it was
// pressed, how far it has moved vertically since then (negative upwards). Owned by its drawer; main
// thread only.
#pragma once

#include <QWidget>

#include <optional>

namespace tessaroy::views {

class MultiviewDragHandle final : public QWidget {
    Q_OBJECT
public:
    static constexpr double minimumDistance = 2;

    explicit MultiviewDragHandle(QWidget* parent = nullptr);

Q_SIGNALS:
    void dragBegan();
    void dragged(double verticalTranslation);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<QPointF> pressedAt_;
    bool dragging_ = false;
};

} // namespace tessaroy::views
