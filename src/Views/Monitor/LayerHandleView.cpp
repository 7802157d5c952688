#include "Views/Monitor/LayerHandleView.h"

#include "Views/Style/TahoeDesign.h"

#include "Production/LayerStackManager.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

namespace {

using production::CompositedLayer;

constexpr double moveThreshold = 1;

double clampMin(double value, double minimum = LayerHandleView::minimumSide)
{
    return std::max(value, minimum);
}

double clamp01(double value)
{
    return std::min(std::max(value, 0.0), 1.0);
}

// A frame not known yet counts as the canvas itself.
double knownFrameWidth(double canvasWidth, double frameWidth)
{
    return frameWidth > 0 ? frameWidth : std::max(1.0, canvasWidth);
}

QFont titleFont(double fontSize)
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(std::max(1, int(std::lround(fontSize))));
    return font;
}

} // namespace

LayerHandleView::LayerHandleView(CompositedLayer layer, QSizeF canvasSize, QSizeF frameSize, bool isSelected,
    bool isPreview, SelectAction onSelect, UpdateAction onUpdate, production::LayerStackManager* layerManager,
    QWidget* canvas)
    : QWidget(canvas)
    , layer_(std::move(layer))
    , canvas_(canvasSize)
    , frame_(frameSize)
    , isSelected_(isSelected)
    , isPreview_(isPreview)
    , onSelect_(std::move(onSelect))
    , onUpdate_(std::move(onUpdate))
    , layerManager_(layerManager)
{
    setObjectName(QStringLiteral("layerHandle"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    place();
}

LayerHandleView::~LayerHandleView()
{
    delete editor_;
}

void LayerHandleView::setLayer(CompositedLayer layer, QSizeF canvasSize, QSizeF frameSize, bool isSelected)
{
    layer_ = std::move(layer);
    canvas_ = canvasSize;
    frame_ = frameSize;
    isSelected_ = isSelected;
    place();
    update();
}

QRectF LayerHandleView::frameRect() const
{
    return frameRectOf(layer_, canvas_);
}

QRectF LayerHandleView::frameRectOf(const CompositedLayer& layer, QSizeF canvasSize)
{
    const double w = canvasSize.width();
    const double h = canvasSize.height();
    return {layer.centerNorm.x * w - layer.sizeNorm.width * w / 2,
        layer.centerNorm.y * h - layer.sizeNorm.height * h / 2, layer.sizeNorm.width * w,
        layer.sizeNorm.height * h};
}

QPointF LayerHandleView::handlePosition(Handle handle) const
{
    const QRectF r = frameRect();
    switch (handle) {
    case Handle::topLeft:
        return r.topLeft();
    case Handle::top:
        return {r.center().x(), r.top()};
    case Handle::topRight:
        return {r.right(), r.top()};
    case Handle::right:
        return {r.right(), r.center().y()};
    case Handle::bottomRight:
        return r.bottomRight();
    case Handle::bottom:
        return {r.center().x(), r.bottom()};
    case Handle::bottomLeft:
        return {r.left(), r.bottom()};
    case Handle::left:
        break;
    }
    return {r.left(), r.center().y()};
}

CompositedLayer LayerHandleView::moved(
    const CompositedLayer& layer, CompositedLayer::Point startCenter, QPointF translation, QSizeF canvas)
{
    CompositedLayer edited = layer;
    edited.centerNorm = {clamp01(startCenter.x + translation.x() / canvas.width()),
        clamp01(startCenter.y + translation.y() / canvas.height())};
    return edited;
}

CompositedLayer LayerHandleView::resized(const CompositedLayer& layer, Handle handle,
    CompositedLayer::Point startCenter, CompositedLayer::Size startSize, QPointF translation, QSizeF canvas)
{
    const double dx = translation.x() / canvas.width();
    const double dy = translation.y() / canvas.height();
    double w = startSize.width;
    double h = startSize.height;
    double cx = startCenter.x;
    double cy = startCenter.y;
    const bool leftSide = handle == Handle::topLeft || handle == Handle::left || handle == Handle::bottomLeft;
    const bool rightSide
        = handle == Handle::topRight || handle == Handle::right || handle == Handle::bottomRight;
    const bool topSide = handle == Handle::topLeft || handle == Handle::top || handle == Handle::topRight;
    const bool bottomSide
        = handle == Handle::bottomLeft || handle == Handle::bottom || handle == Handle::bottomRight;
    if (leftSide || rightSide) {
        w = clampMin(leftSide ? w - dx : w + dx);
        cx = clamp01(cx + dx / 2);
    }
    if (topSide || bottomSide) {
        h = clampMin(topSide ? h - dy : h + dy);
        cy = clamp01(cy + dy / 2);
    }
    CompositedLayer edited = layer;
    edited.sizeNorm = {clamp01(w), clamp01(h)};
    edited.centerNorm = {cx, cy};
    return edited;
}

CompositedLayer LayerHandleView::pinched(
    const CompositedLayer& layer, CompositedLayer::Size startSize, double scale)
{
    CompositedLayer edited = layer;
    edited.sizeNorm
        = {clamp01(clampMin(startSize.width * scale)), clamp01(clampMin(startSize.height * scale))};
    return edited;
}

QSizeF LayerHandleView::measuredTextSize(const QString& text, double fontSize, double maxWidth)
{
    const QFont font = titleFont(fontSize);
    const QFontMetricsF metrics(font);
    const QRectF measured = metrics.boundingRect(
        QRectF(0, 0, std::max(1.0, maxWidth), 1e6), Qt::AlignHCenter | Qt::TextWordWrap, text);
    const double oneLine = metrics.ascent() + std::abs(metrics.descent()) + 2;
    return {std::ceil(measured.width()), std::ceil(std::max(measured.height(), oneLine))};
}

QSizeF LayerHandleView::measuredOnCanvas(
    const QString& text, double fontSize, double canvasWidth, double frameWidth)
{
    const double frame = knownFrameWidth(canvasWidth, frameWidth);
    return measuredTextSize(text.isEmpty() ? QStringLiteral(" ") : text, fontSize, 0.95 * frame)
        * (canvasWidth / frame);
}

std::optional<CompositedLayer> LayerHandleView::retitled(
    const CompositedLayer& layer, const QString& text, QSizeF canvas, QSizeF frame)
{
    CompositedLayer edited = layer;
    production::TitleOverlay* title = edited.source.titleOverlay();
    if (!title)
        return std::nullopt;
    title->text = text;
    if (title->autoFit) {
        const QSizeF measured = measuredOnCanvas(text, title->fontSize, canvas.width(), frame.width());
        const double minimumWidth = std::max(0.05 * canvas.width(), 24.0);
        const double minimumHeight = std::max(0.05 * canvas.height(), 20.0);
        edited.sizeNorm
            = {std::min(1.0, std::max(minimumWidth, measured.width() + titleMargin) / canvas.width()),
                std::min(1.0, std::max(minimumHeight, measured.height() + titleMargin) / canvas.height())};
    }
    return edited;
}

void LayerHandleView::place()
{
    const double reach = handleDiameter / 2 + 1;
    const QRect area = frameRect().adjusted(-reach, -reach, reach, reach).toAlignedRect();
    setGeometry(area);
    // Only the frame and, while selected, the handle circles take the pointer; elsewhere it goes to the
    // layers below.
    QRegion region(frameRect().translated(-area.topLeft()).toAlignedRect());
    if (isSelected_)
        for (Handle handle : allHandles) {
            const QPointF centre = handlePosition(handle) - area.topLeft();
            region += QRegion(QRectF(centre.x() - handleDiameter / 2, centre.y() - handleDiameter / 2,
                                  handleDiameter, handleDiameter)
                                  .toAlignedRect(),
                QRegion::Ellipse);
        }
    setMask(region);
    if (editor_)
        fitTitleEditor();
}

QSizeF LayerHandleView::titleEditorSize(
    const QString& text, double fontSize, double canvasWidth, double frameWidth)
{
    const QSizeF measured = measuredOnCanvas(text, fontSize, canvasWidth, frameWidth);
    const double shownFontSize = fontSize * canvasWidth / knownFrameWidth(canvasWidth, frameWidth);
    return {std::max(60.0, measured.width() + titleMargin),
        std::max(shownFontSize + 11, measured.height() + titleMargin)};
}

void LayerHandleView::fitTitleEditor()
{
    const production::TitleOverlay* title = layer_.source.titleOverlay();
    if (!title)
        return;
    // The text at the size the monitor shows the drawn title.
    const double frameWidth = knownFrameWidth(canvas_.width(), frame_.width());
    editor_->setFont(titleFont(title->fontSize * canvas_.width() / frameWidth));
    const QSizeF box = titleEditorSize(editor_->text(), title->fontSize, canvas_.width(), frameWidth);
    editor_->resize(int(std::ceil(box.width())), int(std::ceil(box.height())));
    editor_->move(
        (frameRect().center() - QPointF(editor_->width() / 2.0, editor_->height() / 2.0)).toPoint());
}

QPointF LayerHandleView::toCanvas(QPointF local) const
{
    return local + pos();
}

std::optional<LayerHandleView::Handle> LayerHandleView::handleAt(QPointF canvasPoint) const
{
    if (!isSelected_)
        return std::nullopt;
    for (Handle handle : allHandles) {
        const QPointF offset = canvasPoint - handlePosition(handle);
        if (std::hypot(offset.x(), offset.y()) <= handleDiameter / 2)
            return handle;
    }
    return std::nullopt;
}

void LayerHandleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = frameRect().translated(-pos());
    painter.setBrush(Qt::NoBrush);
    const QColor orange = TahoeDesign::SystemColors::orange;
    painter.setPen(isSelected_ ? QPen(orange, 2) : QPen(TahoeDesign::withOpacity(Qt::white, 0.6), 1));
    painter.drawRect(frame);
    if (!isSelected_)
        return;
    painter.setPen(QPen(TahoeDesign::withOpacity(Qt::black, 0.7), 1));
    painter.setBrush(orange);
    for (Handle handle : allHandles)
        painter.drawEllipse(handlePosition(handle) - pos(), handleDiameter / 2, handleDiameter / 2);
}

void LayerHandleView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressPoint_ = toCanvas(event->position());
    if (const auto handle = handleAt(pressPoint_)) {
        // A press on a handle starts the resize at once.
        gesture_ = Gesture::resizing;
        activeHandle_ = handle;
        dragStartSize_ = layer_.sizeNorm;
        dragStartCenter_ = layer_.centerNorm;
        onSelect_();
        onUpdate_(resized(layer_, *handle, dragStartCenter_, dragStartSize_, {}, canvas_));
        return;
    }
    gesture_ = Gesture::pressed;
}

void LayerHandleView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF translation = toCanvas(event->position()) - pressPoint_;
    if (gesture_ == Gesture::resizing && activeHandle_) {
        onUpdate_(resized(layer_, *activeHandle_, dragStartCenter_, dragStartSize_, translation, canvas_));
        return;
    }
    if (gesture_ == Gesture::pressed && std::hypot(translation.x(), translation.y()) >= moveThreshold) {
        gesture_ = Gesture::moving;
        dragStartCenter_ = layer_.centerNorm;
        onSelect_();
    }
    if (gesture_ == Gesture::moving)
        onUpdate_(moved(layer_, dragStartCenter_, translation, canvas_));
}

void LayerHandleView::mouseReleaseEvent(QMouseEvent*)
{
    const bool tapped = gesture_ == Gesture::pressed;
    gesture_ = Gesture::none;
    activeHandle_.reset();
    if (!tapped)
        return;
    onSelect_();
    if (layer_.source.titleOverlay())
        openTitleEditor();
}

bool LayerHandleView::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        // A touchpad pinch: each event carries its step; the scale since the pinch began is their product.
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::BeginNativeGesture) {
            beginPinch();
        } else if (gesture->gestureType() == Qt::EndNativeGesture) {
            magStartSize_.reset();
        } else if (gesture->gestureType() == Qt::ZoomNativeGesture && magStartSize_) {
            magScale_ *= 1 + gesture->value();
            pinchTo(magScale_);
        }
        return true;
    }
    if (event->type() == QEvent::Gesture) {
        // A touch-screen pinch: the gesture carries the scale since it began.
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            gestures->accept(pinch);
            if (pinch->state() == Qt::GestureStarted)
                beginPinch();
            if (pinch->state() == Qt::GestureStarted || pinch->state() == Qt::GestureUpdated)
                pinchTo(pinch->totalScaleFactor());
            else
                magStartSize_.reset();
        }
        return true;
    }
    return QWidget::event(event);
}

void LayerHandleView::beginPinch()
{
    // The first finger of a touch pinch arrives as a mouse press too; what it began is no move.
    if (gesture_ == Gesture::moving)
        onUpdate_(moved(layer_, dragStartCenter_, {}, canvas_));
    gesture_ = Gesture::none;
    activeHandle_.reset();
    magStartSize_ = layer_.sizeNorm;
    magScale_ = 1;
}

void LayerHandleView::pinchTo(double scale)
{
    if (magStartSize_)
        onUpdate_(pinched(layer_, *magStartSize_, scale));
}

void LayerHandleView::openTitleEditor()
{
    const production::TitleOverlay* title = layer_.source.titleOverlay();
    if (editor_ || !title)
        return;
    editor_ = new QLineEdit(title->text, parentWidget());
    editor_->setObjectName(QStringLiteral("titleEditor"));
    editor_->setAlignment(Qt::AlignCenter);
    editor_->setStyleSheet(
        QStringLiteral("color: white; background: %1; border: 2px solid %2; border-radius: 6px;")
            .arg(TahoeDesign::withOpacity(Qt::black, 0.35).name(QColor::HexArgb),
                TahoeDesign::withOpacity(TahoeDesign::SystemColors::blue, 0.6).name(QColor::HexArgb)));
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (auto edited = retitled(layer_, text, canvas_, frame_))
            onUpdate_(*edited);
    });
    // The box grows and shrinks with the text, whatever the host does with the edit.
    connect(editor_, &QLineEdit::textChanged, this, [this] { fitTitleEditor(); });
    connect(editor_, &QLineEdit::returnPressed, this, [this] { closeTitleEditor(); });
    editor_->installEventFilter(this);
    if (layerManager_)
        layerManager_->beginEditingLayer(layer_.id, isPreview_);
    editor_->show();
    editor_->raise();
    place();
    QTimer::singleShot(0, editor_, [editor = editor_] { editor->setFocus(Qt::OtherFocusReason); });
}

bool LayerHandleView::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the editor sends events while it is destroyed, when the pointer to it can no
    // longer be taken as a pointer to a line edit.
    if (event->type() == QEvent::KeyPress && watched == editor_
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        closeTitleEditor();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LayerHandleView::closeTitleEditor()
{
    if (!editor_)
        return;
    editor_->deleteLater();
    editor_ = nullptr;
    if (layerManager_)
        layerManager_->endEditing(isPreview_);
    place();
}

} // namespace tessaroy::views
