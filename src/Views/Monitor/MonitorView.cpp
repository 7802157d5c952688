/*
 * While the widget is shown, a repeating timer has the renderer draw into a shared layer; the
 * layer's presented handler then queues a repaint on the main thread, and painting takes the
 * layer's presented drawable. One atomic flag, shared by the handler and the queued call, keeps a
 * second repaint from being queued while one waits. Without a renderer the ticks draw nothing.
 */
#include "Views/Monitor/MonitorView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tessaroy::views {

MonitorView::MonitorView(
    QWidget* parent, platform::Scheduler& scheduler, std::shared_ptr<platform::Device> device)
    : QWidget(parent)
    , scheduler_(scheduler)
    , layer_(std::make_shared<video::DrawableLayer>(device))
    , renderer_(video::MetalTextureRenderer::make(device, nullptr))
    , repaintQueued_(std::make_shared<std::atomic<bool>>(false))
{
    // Qt no longer clears the background, so paintEvent has to cover the whole widget on each
    // path, with black or with the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->refreshRate() >= 1)
        preferredFramesPerSecond_ = int(std::lround(screen->refreshRate()));

    // Presents arrive on the renderer's queue thread: the pointer is only looked at on the main thread,
    // and the flag keeps the event queue from filling with repaints.
    QPointer<MonitorView> view(this);
    // The handler holds its own reference to the flag, so it needs no member of a view that may be
    // going away.
    auto queued = repaintQueued_;
    layer_->setPresentedHandler([view, queued]() {
        if (queued->exchange(true))
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [view, queued]() {
                // Cleared before the repaint reads the layer, so a picture presented after that
                // read can queue another.
                queued->store(false);
                if (view)
                    view->update();
            },
            Qt::QueuedConnection);
    });
}

MonitorView::~MonitorView()
{
    // The layer is held by shared pointer and may live longer than the view, so the handler is
    // taken off explicitly.
    layer_->setPresentedHandler(nullptr);
}

void MonitorView::setTextureSupplier(video::MetalTextureRenderer::TextureSupplier supplier)
{
    if (renderer_)
        renderer_->setTextureSupplier(std::move(supplier));
}

void MonitorView::setPreferredFramesPerSecond(int framesPerSecond)
{
    preferredFramesPerSecond_ = std::clamp(framesPerSecond, 1, 240);
    // A hidden view only stores the rate; showEvent starts the timer with it.
    if (frameTimer_.isActive())
        startFrames();
}

void MonitorView::startFrames()
{
    // Whole nanoseconds: 60 frames per second gives 16,666,666. The rate must be at least 1, which
    // the clamp and the constructor's refresh-rate check see to.
    const auto interval = std::chrono::nanoseconds(1'000'000'000LL / preferredFramesPerSecond_);
    frameTimer_ = scheduler_.scheduleRepeating(interval, [this]() { drawFrame(); });
}

void MonitorView::drawFrame()
{
    if (!renderer_)
        return;
    const qreal ratio = devicePixelRatioF();
    // Set before each draw, so a resize or a new pixel ratio reaches the next frame: 640 by 360 at
    // ratio 1.5 draws 960 by 540.
    layer_->setDrawableSize(QSize(int(std::lround(width() * ratio)), int(std::lround(height() * ratio))));
    renderer_->draw(layer_);
}

void MonitorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startFrames();
}

void MonitorView::hideEvent(QHideEvent* event)
{
    frameTimer_.cancel();
    QWidget::hideEvent(event);
}

void MonitorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const platform::SharedTexture drawable = layer_->presentedDrawable();
    QImage picture = drawable ? drawable->toImage() : QImage();
    if (picture.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    picture.setDevicePixelRatio(devicePixelRatioF());
    // While a resize is on its way the last frame has the old size: stretch it for that moment.
    painter.drawImage(QRectF(rect()), picture);
}

} // namespace tessaroy::views
