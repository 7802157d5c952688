/*
 * Turns mouse gestures into changes of the manager's mapping and paints the result. A press
 * records what lies under it, a handle or the box, and the moves after it start that gesture once
 * they have travelled far enough. A resize writes to the manager at each step, while a box drag
 * gathers an offset that the release turns into a position. Both work from values copied at the
 * gesture's start, because the travel is measured from the press and not from the previous move.
 * The manager's change signal and the handlers themselves ask for the repaints.
 */
#include "Views/OutputMapping/InteractiveOutputCanvas.h"

#include "Views/Style/TahoeDesign.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

namespace {

const QColor& boxBlue = TahoeDesign::SystemColors::blue;
const QColor& guideOrange = TahoeDesign::SystemColors::orange;

bool isCorner(InteractiveOutputCanvas::ResizeHandle handle)
{
    using Handle = InteractiveOutputCanvas::ResizeHandle;
    return handle == Handle::topLeft || handle == Handle::topRight || handle == Handle::bottomLeft
        || handle == Handle::bottomRight;
}

// One of the eight; `none` has no counterpart.
views::ResizeHandle editorHandle(InteractiveOutputCanvas::ResizeHandle handle)
{
    // `none` has the value 0, so topLeft goes from 1 to 0 and right from 8 to 7. This holds only
    // while both enumerations list the handles in the same order.
    return static_cast<views::ResizeHandle>(int(handle) - 1);
}

} // namespace

InteractiveOutputCanvas::InteractiveOutputCanvas(
    output::OutputMappingManager& mappingManager, QWidget* parent)
    : QWidget(parent)
    , mappingManager_(mappingManager)
{
    setObjectName(QStringLiteral("interactiveOutputCanvas"));
    setAccessibleName(tr("Output Canvas"));
    setMouseTracking(true);
    // A resize step writes only to the manager; this also repaints for changes made elsewhere,
    // such as a new rotation.
    subscriptions_ += mappingManager_.objectWillChange.connect(this, [this] { update(); });
}

QRectF InteractiveOutputCanvas::mappingRectInCanvas(const output::OutputMapping& mapping, QSizeF canvasSize)
{
    // Only the extent is scaled, not the position: on a 400 by 200 canvas, position (0.25, 0.5),
    // size 0.5 by 0.25 and scale 2 give a box at (100, 100) of 400 by 100.
    return {mapping.position.x() * canvasSize.width(), mapping.position.y() * canvasSize.height(),
        mapping.size.width() * canvasSize.width() * mapping.scale,
        mapping.size.height() * canvasSize.height() * mapping.scale};
}

std::optional<QPointF> InteractiveOutputCanvas::anchorPoint(ResizeHandle handle, const QRectF& box)
{
    if (handle == ResizeHandle::none)
        return std::nullopt;
    return handleAnchor(editorHandle(handle), box);
}

Qt::CursorShape InteractiveOutputCanvas::cursorForHandle(ResizeHandle handle)
{
    if (handle == ResizeHandle::none)
        return Qt::ArrowCursor;
    if (!isCorner(handle))
        return cursorShape(editorHandle(handle));
    return handle == ResizeHandle::topLeft || handle == ResizeHandle::bottomRight ? Qt::SizeFDiagCursor
                                                                                  : Qt::SizeBDiagCursor;
}

// Needs the start values that mouseMoveEvent stores when a resize begins, and the whole
// translation since the press. Both canvas extents are divisors and must be above zero. Example
// without the ratio lock, on a 400 by 200 canvas: position (0.2, 0.2), size 0.4 by 0.4, topLeft
// pulled by (40, 10) gives dx 0.1 and dy 0.05, so position (0.3, 0.25) and size 0.3 by 0.35.
void InteractiveOutputCanvas::handleResize(QSizeF translation, ResizeHandle handle, QSizeF canvasSize)
{
    const double dx = translation.width() / canvasSize.width();
    const double dy = translation.height() / canvasSize.height();
    const double x0 = lastMappingPosition_.x();
    const double y0 = lastMappingPosition_.y();
    const double w0 = lastMappingSize_.width();
    const double h0 = lastMappingSize_.height();
    const bool movesLeft = handle == ResizeHandle::topLeft || handle == ResizeHandle::bottomLeft
        || handle == ResizeHandle::left;
    const bool movesRight = handle == ResizeHandle::topRight || handle == ResizeHandle::bottomRight
        || handle == ResizeHandle::right;
    const bool movesTop
        = handle == ResizeHandle::topLeft || handle == ResizeHandle::topRight || handle == ResizeHandle::top;
    const bool movesBottom = handle == ResizeHandle::bottomLeft || handle == ResizeHandle::bottomRight
        || handle == ResizeHandle::bottom;
    double x = movesLeft ? std::max(0.0, x0 + dx) : x0;
    double y = movesTop ? std::max(0.0, y0 + dy) : y0;
    // A left handle moves the edge that the position names, so travel to the right takes width
    // away; a right handle adds it. Neither side falls below smallestSide at this step, however
    // far the pointer goes.
    double width = movesLeft ? std::max(smallestSide, w0 - dx)
        : movesRight         ? std::max(smallestSide, w0 + dx)
                             : w0;
    double height = movesTop ? std::max(smallestSide, h0 - dy)
        : movesBottom        ? std::max(smallestSide, h0 + dy)
                             : h0;

    // The ratio comes from the start size, so it does not drift over many steps. At a corner the
    // larger normalised travel leads: from 0.4 by 0.2 (ratio 2), bottomRight with dx 0.1 and dy
    // 0.02 gives width 0.5 and height 0.5 / 2 = 0.25. A side handle leads with the extent it
    // moves.
    if (mappingManager_.currentMapping->aspectRatioLocked && handle != ResizeHandle::none) {
        const double ratio = w0 / h0;
        const bool widthLeads = isCorner(handle)
            ? std::abs(dx) > std::abs(dy)
            : handle == ResizeHandle::left || handle == ResizeHandle::right;
        if (widthLeads)
            height = width / ratio;
        else
            width = height * ratio;
    }

    // The box is pushed back inside before it is trimmed: x 0.8 with width 0.4 becomes x 0.6 and
    // keeps its width. A width of 1.2 gives x 0, from the outer max, and is then cut to 1.
    const double fittedX = std::max(0.0, std::min(1 - width, x));
    const double fittedY = std::max(0.0, std::min(1 - height, y));
    mappingManager_.setPosition({fittedX, fittedY});
    mappingManager_.setSize({std::min(1 - fittedX, width), std::min(1 - fittedY, height)});
}

QList<QLineF> InteractiveOutputCanvas::guidelines(QSizeF canvasSize) const
{
    const QRectF r = mappingRectInCanvas(mappingManager_.currentMapping, canvasSize);
    const double w = canvasSize.width();
    const double h = canvasSize.height();
    QList<QLineF> lines;
    // The threshold is in canvas points and the comparison is strict, so a threshold of 0 yields
    // no guides. On a 400-point canvas a box from 150 to 254 has its centre at 202, 2 from the
    // middle, and gets the vertical centre line when the threshold is above 2. Rotation does not
    // count.
    const auto near = [this](double distance) { return std::abs(distance) < mappingManager_.snapThreshold; };
    if (near(r.center().x() - w / 2))
        lines.append(QLineF(w / 2, 0, w / 2, h));
    if (near(r.center().y() - h / 2))
        lines.append(QLineF(0, h / 2, w, h / 2));
    if (near(r.left()))
        lines.append(QLineF(0, 0, 0, h));
    if (near(r.right() - w))
        lines.append(QLineF(w, 0, w, h));
    if (near(r.top()))
        lines.append(QLineF(0, 0, w, 0));
    if (near(r.bottom() - h))
        lines.append(QLineF(0, h, w, h));
    return lines;
}

QRectF InteractiveOutputCanvas::drawnBox() const
{
    return mappingRectInCanvas(mappingManager_.currentMapping, size())
        .translated(dragOffset_.width(), dragOffset_.height());
}

void InteractiveOutputCanvas::updateMappingFromGeometry(QSizeF canvasSize)
{
    // Resize steps divide by this size, so it has to follow the widget; an equal value is not
    // assigned again.
    if (mappingManager_.canvasSize.get() != canvasSize)
        mappingManager_.canvasSize = canvasSize;
}

void InteractiveOutputCanvas::resizeEvent(QResizeEvent*)
{
    updateMappingFromGeometry(size());
}

std::optional<InteractiveOutputCanvas::ResizeHandle> InteractiveOutputCanvas::handleAt(QPointF point) const
{
    if (isDragging_)
        return std::nullopt;
    const QRectF box = mappingRectInCanvas(mappingManager_.currentMapping, size());
    // The squares tested are those paintBox draws, on the unturned box. Corners come first in
    // `handles`, so on a box small enough for squares to overlap a corner wins over a side. The
    // list leaves out `none`, which is why the anchor can be dereferenced.
    for (ResizeHandle handle : handles) {
        const QPointF anchor = *anchorPoint(handle, box);
        const QRectF square(anchor - QPointF(handleSize / 2, handleSize / 2), QSizeF(handleSize, handleSize));
        if (square.contains(point))
            return handle;
    }
    return std::nullopt;
}

bool InteractiveOutputCanvas::boxContains(QPointF point) const
{
    // The box is turned about its centre: turn the point back.
    const QRectF box = drawnBox();
    // Transforms added later act on the point first: the centre goes to the origin, the turn is
    // undone, and the centre goes back. For a 100 by 40 box centred at (100, 100) and turned by 90
    // degrees, the point (100, 140) maps to (140, 100), which is inside.
    QTransform unturn;
    unturn.translate(box.center().x(), box.center().y());
    unturn.rotate(-double(mappingManager_.currentMapping->rotation));
    unturn.translate(-box.center().x(), -box.center().y());
    return box.contains(unturn.map(point));
}

void InteractiveOutputCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressPoint_ = event->position();
    pressedHandle_ = handleAt(event->position());
    // Handles reach into the box, so they are asked first. When both tests fail, the press stays
    // recorded but moves nothing.
    pressedBox_ = !pressedHandle_ && boxContains(event->position());
}

void InteractiveOutputCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressPoint_) {
        // Entering a handle shows its cursor; leaving it changes nothing.
        if (const std::optional<ResizeHandle> handle = handleAt(event->position()))
            setCursor(cursorForHandle(*handle));
        return;
    }
    const QPointF travel = event->position() - *pressPoint_;
    const QSizeF translation(travel.x(), travel.y());
    // Travel of (6, 8) is exactly 10 and starts the gesture. After that the flags keep it running
    // even when the pointer comes back near the press.
    if (!isDragging_ && !isResizing_ && std::hypot(travel.x(), travel.y()) < dragStartDistance)
        return;
    if (pressedHandle_) {
        // Taken once per gesture: handleResize changes the manager's mapping at each step, and
        // adding the whole travel to already changed values would count it again and again.
        if (!isResizing_) {
            isResizing_ = true;
            mappingManager_.isResizing = true;
            lastMappingPosition_ = mappingManager_.currentMapping->position;
            lastMappingSize_ = mappingManager_.currentMapping->size;
        }
        handleResize(translation, *pressedHandle_, mappingManager_.canvasSize);
    } else if (pressedBox_) {
        if (!isDragging_) {
            isDragging_ = true;
            mappingManager_.isDragging = true;
            lastMappingPosition_ = mappingManager_.currentMapping->position;
        }
        dragOffset_ = translation;
    }
    update();
}

void InteractiveOutputCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressPoint_)
        return;
    // Read before the reset, which empties pressPoint_. A release before the gesture started finds
    // both flags false and leaves the mapping as it was.
    const QPointF travel = event->position() - *pressPoint_;
    pressPoint_.reset();
    if (isDragging_) {
        const QSizeF canvas = size();
        // The clamp keeps the top-left corner on the canvas: at 400 points wide, a start of 0.25
        // and travel of 100 give 0.5, and travel of -200 gives -0.25, cut to 0.
        mappingManager_.setPosition(
            {std::clamp(lastMappingPosition_.x() + travel.x() / canvas.width(), 0.0, 1.0),
                std::clamp(lastMappingPosition_.y() + travel.y() / canvas.height(), 0.0, 1.0)});
        isDragging_ = false;
        mappingManager_.isDragging = false;
        dragOffset_ = {};
    }
    if (isResizing_) {
        isResizing_ = false;
        mappingManager_.isResizing = false;
    }
    update();
}

void InteractiveOutputCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(frame, palette().color(QPalette::Base));
    // Set before everything that follows, so that the grid, the guides, the box and its handles
    // are all cut at the rounded corners.
    painter.setClipPath(frame);
    painter.fillRect(rect(), QColor(0, 0, 0, 51));
    paintGrid(painter);
    if (isDragging_ || isResizing_) {
        QPainterPath guides;
        for (const QLineF& line : guidelines(size())) {
            guides.moveTo(line.p1());
            guides.lineTo(line.p2());
        }
        QPen dashed(guideOrange, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // Dash lengths count in pen widths; with a pen 1 wide they are 5 points on and 5 off.
        dashed.setDashPattern({5, 5});
        dashed.setMiterLimit(10);
        painter.strokePath(guides, dashed);
    }
    paintBox(painter);
}

void InteractiveOutputCanvas::paintGrid(QPainter& painter) const
{
    QPainterPath grid;
    for (double x = 0; x <= width(); x += gridSpacing) {
        grid.moveTo(x, 0);
        grid.lineTo(x, height());
    }
    for (double y = 0; y <= height(); y += gridSpacing) {
        grid.moveTo(0, y);
        grid.lineTo(width(), y);
    }
    painter.strokePath(grid, QPen(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.3), 0.5));
}

void InteractiveOutputCanvas::paintBox(QPainter& painter) const
{
    const QRectF box = drawnBox();
    painter.save();
    // With the origin at the centre, the rotation turns the box about it, and the centre cross,
    // drawn in the same frame, turns too. The restore ends this before the handles are drawn.
    painter.translate(box.center());
    // Clockwise for positive angles, as on the output.
    painter.rotate(mappingManager_.currentMapping->rotation);
    const QRectF local(-box.width() / 2, -box.height() / 2, box.width(), box.height());
    QColor fill = boxBlue;
    fill.setAlphaF(0.3F);
    painter.fillRect(local, fill);
    painter.setPen(QPen(boxBlue, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(local);
    painter.setPen(QPen(boxBlue, 1));
    painter.drawLine(QPointF(-10, 0), QPointF(10, 0));
    painter.drawLine(QPointF(0, -10), QPointF(0, 10));
    painter.restore();

    if (!showsHandles())
        return;
    const QRectF unturned = mappingRectInCanvas(mappingManager_.currentMapping, size());
    painter.setPen(QPen(boxBlue, 1));
    painter.setBrush(Qt::white);
    for (ResizeHandle handle : handles) {
        const QPointF anchor = *anchorPoint(handle, unturned);
        painter.drawRect(
            QRectF(anchor - QPointF(handleSize / 2, handleSize / 2), QSizeF(handleSize, handleSize)));
    }
}

} // namespace tessaroy::views
