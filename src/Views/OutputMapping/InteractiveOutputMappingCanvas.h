// The visual editor of the output mapping: the whole output picture stretched over the canvas, with an
// optional grid of 50-point squares, the live preview of the program placed where the mapping puts it
// (turned clockwise about the box's centre, as on the output; see LivePreviewLayer), the mapping's box with
// eight handles and the position, size and "Live Edit" read-outs in output pixels. Dragging inside the box
// moves the mapping, dragging a handle resizes it, 10 points of travel starting either; with Shift held a
// drag moves a fifth as far. Every edit goes through the manager's setters; a canvas without area edits
// nothing. Asked to, it draws a jump of the mapping as a glide from where the mapping was, over 0.3 s, easing
// in and out. Owned by its parent; the manager and the switcher must outlive it. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Views/Controls/CurveAnimation.h"
#include "Views/Monitor/CoalescedRefresh.h"
#include "Views/OutputMapping/InfoPill.h"
#include "Views/OutputMapping/LivePreviewLayer.h"
#include "Views/OutputMapping/ResizeHandle.h"

#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace tessaroy::views {

class InteractiveOutputMappingCanvas final : public QWidget {
    Q_OBJECT
public:
    static constexpr double dragStartDistance = 10;
    static constexpr double precisionFactor = 0.2;
    static constexpr double handleRadius = 4;

    // Without a switcher there is no program to preview.
    InteractiveOutputMappingCanvas(output::OutputMappingManager& manager,
        const production::PreviewProgramManager* switcher, QWidget* parent = nullptr);

    bool isDragging() const { return dragging_; }
    bool isResizing() const { return resizeHandle_.has_value(); }
    std::optional<ResizeHandle> resizeHandle() const { return resizeHandle_; }
    // The box in canvas points, axis-aligned.
    QRectF boxFrame() const;
    QPointF handlePosition(ResizeHandle handle) const;
    // Draws the box and the picture on their way from `before` to the manager's mapping.
    void glideFrom(const output::OutputMapping& before);
    bool isGliding() const { return glide_->isRunning(); }
    // The mapping as drawn now: the manager's, or a step of a glide towards it.
    output::OutputMapping shownMapping() const;
    // "Position" and "Size" read-outs, and "Live Edit" while a drag runs.
    QList<InfoPill> readoutPills() const;
    // Their texts, title and value.
    QStringList readouts() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Gesture { none, move, resize };
    std::optional<ResizeHandle> handleAt(QPointF point) const;
    void dragTo(QPointF point, bool precise);
    void resizeBy(ResizeHandle handle, double dx, double dy);
    void paintPicture(QPainter& painter) const;
    void paintBox(QPainter& painter) const;
    void paintReadouts(QPainter& painter) const;

    output::OutputMappingManager& manager_;
    LivePreviewLayer* livePreview_ = nullptr;
    // The press, and what it will drive once it has travelled far enough.
    std::optional<QPointF> pressPoint_;
    Gesture pending_ = Gesture::none;
    std::optional<ResizeHandle> pressedHandle_;
    bool dragging_ = false;
    std::optional<ResizeHandle> resizeHandle_;
    QPointF startPosition_;
    QSizeF startSize_;
    output::OutputMapping glideStart_;
    CurveAnimation* glide_;
    QTimer livePictureTimer_;
    CoalescedRefresh refreshSoon_ {this, [this] { update(); }};
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
