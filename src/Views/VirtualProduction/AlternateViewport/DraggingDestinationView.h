// A transparent layer for laying over the workspace viewport, covering it, that takes asset drags
// in the viewport's place: tinted while a drag is over it, it announces the drag as the viewport
// does (ViewportInteraction) and drops a set piece whose id the drag carries on the floor under
// the pointer, reporting each outcome on the console. The mouse and wheel events it receives go
// on to the viewport, so clicking, orbiting and zooming work through it. Without a viewport it
// refuses drops and drops those events. Made by whoever lays it; main thread only.
#pragma once

#include <QPointer>
#include <QWidget>

namespace tessaroy::views {

class Enhanced3DViewport;

class DraggingDestinationView final : public QWidget {
    Q_OBJECT
public:
    explicit DraggingDestinationView(QWidget* parent = nullptr);

    // Not owned; the layer forgets a viewport that goes.
    void setViewport(Enhanced3DViewport* viewport);
    bool isDragActive() const { return m_isDragActive; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPointF inViewport(QPointF point) const;
    void forwardMouse(QMouseEvent& event);
    void setDragActive(bool active);
    bool drop(const QString& text, QPointF point);

    QPointer<Enhanced3DViewport> m_viewport;
    bool m_isDragActive = false;
};

} // namespace tessaroy::views
