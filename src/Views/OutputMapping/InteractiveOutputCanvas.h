// A self-contained editor of the output mapping: the canvas stands for the output picture and keeps
// the manager's canvas size equal to its own size in points, so normalised values, resize steps and
// the manager's snapping all refer to it. It draws a 20-point grid, the mapping as a translucent blue
// box turned by its rotation about its centre, eight square handles on the unturned box and, during a
// drag, dashed orange guides where the box lines up with the canvas's edges or centre lines. Dragging
// the box moves the drawn box only and sets the position once at the end; dragging a handle resizes
// through the manager at every step, from the values at the drag's start. Each drag starts after 10
// points of travel. Nothing in the application shows it.
// Owned by its parent; the manager must outlive it. Main thread only.
#pragma once

#include "Output/OutputMapping.h"
#include "Output/OutputMappingManager.h"

#include "Platform/Observe/SubscriptionBag.h"
#include "Views/OutputMapping/ResizeHandle.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace tessaroy::views {

class InteractiveOutputCanvas final : public QWidget {
    Q_OBJECT
public:
    // After `none`, the handles in the order of the editor's `views::ResizeHandle`.
    enum class ResizeHandle { none, topLeft, topRight, bottomLeft, bottomRight, top, bottom, left, right };
    static constexpr ResizeHandle handles[]
        = {ResizeHandle::topLeft, ResizeHandle::topRight, ResizeHandle::bottomLeft, ResizeHandle::bottomRight,
            ResizeHandle::top, ResizeHandle::bottom, ResizeHandle::left, ResizeHandle::right};
    static constexpr double handleSize = 8;
    static constexpr double gridSpacing = 20;
    static constexpr double dragStartDistance = 10;
    static constexpr double smallestSide = 0.05;

    explicit InteractiveOutputCanvas(output::OutputMappingManager& mappingManager, QWidget* parent = nullptr);

    // The mapping's box in canvas points; the scale grows it to the right and downwards.
    static QRectF mappingRectInCanvas(const output::OutputMapping& mapping, QSizeF canvasSize);
    // The point of the unturned box a handle sits on; none for `none`.
    static std::optional<QPointF> anchorPoint(ResizeHandle handle, const QRectF& box);
    // Diagonal cursors for the corners, the vertical and horizontal ones for the sides.
    static Qt::CursorShape cursorForHandle(ResizeHandle handle);

    // One resize step from the values taken at the drag's start, written to the manager.
    void handleResize(QSizeF translation, ResizeHandle handle, QSizeF canvasSize);
    // The guides that hold for the manager's mapping on a canvas of this size.
    QList<QLineF> guidelines(QSizeF canvasSize) const;

    bool isDragging() const { return isDragging_; }
    bool isResizing() const { return isResizing_; }
    QSizeF dragOffset() const { return dragOffset_; }
    // The box as drawn now: the mapping's, shifted by a running box drag.
    QRectF drawnBox() const;
    bool showsHandles() const { return !isDragging_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateMappingFromGeometry(QSizeF canvasSize);
    std::optional<ResizeHandle> handleAt(QPointF point) const;
    bool boxContains(QPointF point) const;
    void paintGrid(QPainter& painter) const;
    void paintBox(QPainter& painter) const;

    output::OutputMappingManager& mappingManager_;
    QSizeF dragOffset_;
    bool isDragging_ = false;
    bool isResizing_ = false;
    QPointF lastMappingPosition_;
    QSizeF lastMappingSize_;
    // The press, and what it will drive once it has travelled far enough.
    std::optional<QPointF> pressPoint_;
    std::optional<ResizeHandle> pressedHandle_;
    bool pressedBox_ = false;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
