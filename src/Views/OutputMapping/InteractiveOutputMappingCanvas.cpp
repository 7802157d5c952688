/*
 * Edits the manager's mapping in place and paints it with grid, live picture, bounds, handles and
 * read-outs. A press chooses a pending gesture, and the first move far enough from it starts a
 * move or a resize, which then writes to the manager at every further move. Painting and hit
 * testing share one box frame, so the handles can be grabbed where they are seen, even during a
 * glide between two mappings. The read-outs take the manager's own values instead and show the end
 * of a glide at once.
 */
#include "Views/OutputMapping/InteractiveOutputMappingCanvas.h"

#include "Views/OutputMapping/GridOverlay.h"
#include "Views/Style/TahoeDesign.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tessaroy::views {

namespace {

long long whole(double value)
{
    // Cuts towards zero, so 12.9 gives 12 and -3.7 gives -3. Converting a value outside the
    // integer's range is undefined, so infinities, NaN and magnitudes from 1e15 up become 0.
    return std::isfinite(value) && std::abs(value) < 1e15 ? static_cast<long long>(value) : 0;
}

double between(double from, double to, double share)
{
    return from + (to - from) * share;
}

} // namespace

InteractiveOutputMappingCanvas::InteractiveOutputMappingCanvas(
    output::OutputMappingManager& manager, const production::PreviewProgramManager* switcher, QWidget* parent)
    : QWidget(parent)
    , manager_(manager)
    , livePreview_(switcher ? new LivePreviewLayer(*switcher, this) : nullptr)
    , glide_(new CurveAnimation(
          TahoeAnimations::standardEasing, [this](double) { update(); }, this))
{
    setObjectName(QStringLiteral("outputMappingCanvas"));
    setAccessibleName(tr("Output Mapping Canvas"));
    setMouseTracking(true);
    setMinimumHeight(200);
    setMaximumHeight(200);
    subscriptions_ += manager_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    if (livePreview_)
        connect(livePreview_, &LivePreviewLayer::imageLoaded, this, qOverload<>(&QWidget::update));
    // The live picture changes without any announcement of the manager.
    livePictureTimer_.setInterval(1000 / 15);
    // The interval is whole milliseconds, 1000 / 15 = 66. The timer runs on throughout, and each
    // tick asks for a repaint only if the preview is on and the widget is visible.
    connect(&livePictureTimer_, &QTimer::timeout, this, [this] {
        if (manager_.livePreviewEnabled && isVisible())
            update();
    });
    livePictureTimer_.start();
}

// Expects the mapping as it was before the change, with the manager already holding the new one.
// The share is set back to 0 first, so a glide begun during another one starts from the given
// mapping.
void InteractiveOutputMappingCanvas::glideFrom(const output::OutputMapping& before)
{
    glideStart_ = before;
    glide_->reset(0);
    glide_->runTo(1);
}

output::OutputMapping InteractiveOutputMappingCanvas::shownMapping() const
{
    output::OutputMapping shown = manager_.currentMapping;
    if (!glide_->isRunning())
        return shown;
    // The end point is read from the manager at each call, so a change during the glide shifts
    // where it ends. From x 0.2 to 0.6, a share of 0.25 shows 0.3. Fields not blended here take
    // their new value immediately.
    const double share = glide_->value();
    shown.position = QPointF(between(glideStart_.position.x(), shown.position.x(), share),
        between(glideStart_.position.y(), shown.position.y(), share));
    shown.size = QSizeF(between(glideStart_.size.width(), shown.size.width(), share),
        between(glideStart_.size.height(), shown.size.height(), share));
    shown.scale = between(glideStart_.scale, shown.scale, share);
    shown.rotation = float(between(glideStart_.rotation, shown.rotation, share));
    shown.opacity = float(between(glideStart_.opacity, shown.opacity, share));
    return shown;
}

QRectF InteractiveOutputMappingCanvas::boxFrame() const
{
    // A negative extent is turned round by normalized(): on a 400-point canvas, x 0.5 with a
    // scaled width of -0.25 runs from 200 back to 100 and becomes left 100, width 100. Rotation
    // plays no part in this frame.
    const output::OutputMapping mapping = shownMapping();
    const QSizeF scaled = mapping.scaledSize();
    return QRectF(mapping.position.x() * width(), mapping.position.y() * height(), scaled.width() * width(),
        scaled.height() * height())
        .normalized();
}

QPointF InteractiveOutputMappingCanvas::handlePosition(ResizeHandle handle) const
{
    return handleAnchor(handle, boxFrame());
}

QList<InfoPill> InteractiveOutputMappingCanvas::readoutPills() const
{
    const output::OutputMapping& mapping = manager_.currentMapping;
    // The figures refer to the manager's canvas size, not to this widget: x 0.25 on a canvas 1920
    // wide reads 480 whatever the widget's width.
    const QSizeF canvas = manager_.canvasSize;
    const QSizeF scaled = mapping.scaledSize();
    QList<InfoPill> pills {
        {QStringLiteral("Position"),
            QStringLiteral("%1, %2")
                .arg(whole(mapping.position.x() * canvas.width()))
                .arg(whole(mapping.position.y() * canvas.height())),
            TahoeDesign::SystemColors::blue},
        {QStringLiteral("Size"),
            QStringLiteral("%1×%2")
                .arg(whole(scaled.width() * canvas.width()))
                .arg(whole(scaled.height() * canvas.height())),
            TahoeDesign::SystemColors::green},
    };
    // Must stay the third pill, because paintReadouts places index 2 at the right end.
    if (dragging_ || resizeHandle_)
        pills.append(
            {QStringLiteral("Live Edit"), QStringLiteral("Active"), TahoeDesign::SystemColors::orange});
    return pills;
}

QStringList InteractiveOutputMappingCanvas::readouts() const
{
    QStringList texts;
    for (const InfoPill& pill : readoutPills())
        texts.append(pill.text());
    return texts;
}

std::optional<ResizeHandle> InteractiveOutputMappingCanvas::handleAt(QPointF point) const
{
    // Handles that are not drawn cannot be hit either, so a press where one would be falls through
    // to the box.
    if (!manager_.showGizmo)
        return std::nullopt;
    for (ResizeHandle handle : allResizeHandles) {
        const QPointF offset = point - handlePosition(handle);
        // A little more than the drawn circle, so the small handles can be hit.
        if (std::hypot(offset.x(), offset.y()) <= handleRadius + 2)
            return handle;
    }
    return std::nullopt;
}

void InteractiveOutputMappingCanvas::mousePressEvent(QMouseEvent* event)
{
    // dragTo divides by the width and the height, so no gesture may begin on an empty canvas.
    if (event->button() != Qt::LeftButton || width() <= 0 || height() <= 0)
        return;
    pressPoint_ = event->position();
    pressedHandle_ = handleAt(event->position());
    // The handles sit on the box's edge and partly inside it; asking for the box first would turn
    // many resizes into moves.
    pending_ = pressedHandle_                    ? Gesture::resize
        : boxFrame().contains(event->position()) ? Gesture::move
                                                 : Gesture::none;
}

void InteractiveOutputMappingCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressPoint_) {
        const std::optional<ResizeHandle> hovered = handleAt(event->position());
        setCursor(hovered ? cursorShape(*hovered) : Qt::ArrowCursor);
        return;
    }
    dragTo(event->position(), event->modifiers().testFlag(Qt::ShiftModifier));
}

// There is nothing to commit, since each move has already written to the manager. The explicit
// update is needed because the drag tint, the orange handle and the live edit pill depend on
// members the manager does not know of.
void InteractiveOutputMappingCanvas::mouseReleaseEvent(QMouseEvent*)
{
    pressPoint_.reset();
    pending_ = Gesture::none;
    dragging_ = false;
    resizeHandle_.reset();
    update();
}

// Needs a recorded press. Once started, exactly one of dragging_ and resizeHandle_ is set, because
// a pending resize always comes with a pressed handle; the last branch relies on this.
void InteractiveOutputMappingCanvas::dragTo(QPointF point, bool precise)
{
    const QPointF travel = point - *pressPoint_;
    const bool started = dragging_ || resizeHandle_;
    if (!started) {
        if (pending_ == Gesture::none || std::hypot(travel.x(), travel.y()) < dragStartDistance)
            return;
        // Travel counts from the press, so it must be added to the values at the start and not to
        // the mapping that earlier moves have changed.
        startPosition_ = manager_.currentMapping->position;
        startSize_ = manager_.currentMapping->size;
        dragging_ = pending_ == Gesture::move;
        if (pending_ == Gesture::resize)
            resizeHandle_ = pressedHandle_;
    }
    // The factor applies to the whole travel since the press, so pressing or releasing Shift
    // during a drag rescales all of it. At factor 1, 100 points on a 400-point canvas make dx
    // 0.25, moving x from 0.1 to 0.35.
    const double factor = precise ? precisionFactor : 1.0;
    const double dx = travel.x() / width() * factor;
    const double dy = travel.y() / height() * factor;
    if (dragging_)
        manager_.setPosition({startPosition_.x() + dx, startPosition_.y() + dy});
    else
        resizeBy(*resizeHandle_, dx, dy);
}

// For the left and top edges the position takes the travel and the extent gives it up, which at
// scale 1 holds the opposite edge: x 0.2, width 0.5 and dx 0.1 give x 0.3 and width 0.4, with the
// right edge still at 0.7. The sums go to the manager without limits applied here.
void InteractiveOutputMappingCanvas::resizeBy(ResizeHandle handle, double dx, double dy)
{
    const QPointF p = startPosition_;
    const QSizeF s = startSize_;
    switch (handle) {
    case ResizeHandle::topLeft:
        manager_.setPosition({p.x() + dx, p.y() + dy});
        manager_.setSize({s.width() - dx, s.height() - dy});
        break;
    case ResizeHandle::topRight:
        manager_.setPosition({p.x(), p.y() + dy});
        manager_.setSize({s.width() + dx, s.height() - dy});
        break;
    case ResizeHandle::bottomLeft:
        manager_.setPosition({p.x() + dx, p.y()});
        manager_.setSize({s.width() - dx, s.height() + dy});
        break;
    case ResizeHandle::bottomRight:
        manager_.setSize({s.width() + dx, s.height() + dy});
        break;
    // Side handles pass on a single extent, through setHeight or setWidth, where the corners give
    // both through setSize.
    case ResizeHandle::top:
        manager_.setPosition({p.x(), p.y() + dy});
        manager_.setHeight(s.height() - dy);
        break;
    case ResizeHandle::bottom:
        manager_.setHeight(s.height() + dy);
        break;
    case ResizeHandle::left:
        manager_.setPosition({p.x() + dx, p.y()});
        manager_.setWidth(s.width() - dx);
        break;
    case ResizeHandle::right:
        manager_.setWidth(s.width() + dx);
        break;
    }
}

void InteractiveOutputMappingCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // The half-point inset keeps the 1-point border, centred on this path, wholly inside the
    // widget.
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(frame, QColor(0, 0, 0, 204));
    painter.save();
    // From here the order is back to front: grid, picture, box, read-outs. The border follows the
    // restore, as the clip would take away its outer half.
    painter.setClipPath(frame);
    if (manager_.showGrid)
        GridOverlay {size(), manager_.gridOpacity}.paint(painter);
    if (manager_.livePreviewEnabled)
        paintPicture(painter);
    paintBox(painter);
    paintReadouts(painter);
    painter.restore();
    painter.setPen(QPen(QColor(255, 255, 255, 51), 1));
    painter.drawPath(frame);
}

void InteractiveOutputMappingCanvas::paintPicture(QPainter& painter) const
{
    if (!livePreview_)
        return;
    const output::OutputMapping shown = shownMapping();
    const QRectF box = boxFrame();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // In the box's own points, so that a picture fitted into it keeps its aspect.
    painter.translate(box.center());
    painter.rotate(shown.rotation);
    // The mapping's own opacity and the preview's multiply: 0.5 and 0.8 give 0.4. The clamp keeps
    // the product in the range setOpacity takes.
    painter.setOpacity(std::clamp(double(shown.opacity) * manager_.previewOpacity, 0.0, 1.0));
    livePreview_->paint(painter, QRectF(-box.width() / 2, -box.height() / 2, box.width(), box.height()));
    painter.restore();
}

void InteractiveOutputMappingCanvas::paintBox(QPainter& painter) const
{
    const QRectF box = boxFrame();
    const QColor colour = manager_.boundsColor;
    if (manager_.showBounds) {
        QColor tint = colour;
        // dragging_ is true only for a move, so a resize keeps the lighter tint and the thinner
        // outline and is marked by its orange handle.
        tint.setAlphaF(dragging_ ? 0.1f : 0.05f);
        painter.fillRect(box, tint);
        painter.setPen(QPen(colour, dragging_ ? 3 : 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
    if (manager_.showGizmo)
        for (ResizeHandle handle : allResizeHandles) {
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(resizeHandle_ == handle ? TahoeDesign::SystemColors::orange : QColor(Qt::white));
            painter.drawEllipse(handlePosition(handle), handleRadius, handleRadius);
        }
    if (manager_.showCenterCross) {
        const QPointF centre = box.center();
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLine(centre - QPointF(10, 0), centre + QPointF(10, 0));
        painter.drawLine(centre - QPointF(0, 10), centre + QPointF(0, 10));
    }
}

void InteractiveOutputMappingCanvas::paintReadouts(QPainter& painter) const
{
    // Position and size from the left, the live edit at the right end of the row.
    double x = 12;
    const QList<InfoPill> pills = readoutPills();
    for (qsizetype index = 0; index < pills.size(); ++index) {
        // The first two pills line up with a gap of 8: if the first is 90 wide, the second starts
        // at 12 + 90 + 8 = 110. The third ignores x and ends 12 points before the right edge.
        const double left = index == 2 ? width() - 12 - pills[index].size().width() : x;
        x += pills[index].paint(painter, QPointF(left, 12)).width() + 8;
    }
}

} // namespace tessaroy::views
