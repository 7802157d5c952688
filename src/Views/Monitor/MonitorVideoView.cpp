#include "Views/Monitor/MonitorVideoView.h"

#include "Platform/Log/Logger.h"
#include "Platform/Observe/RenderedFrameCounter.h"
#include "Platform/Runtime/QueuedPost.h"
#include "Video/DisplayLinkClient.h"
#include "Video/FrameRateGate.h"
#include "Views/Controls/RegionImageDraw.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

namespace tessaroy::views {

// Turns display ticks (on the display clock's thread) into draws on the main thread, at the
// monitor's rate, with at most one draw waiting at a time.
class MonitorVideoView::TickForwarder final
    : public video::DisplayLinkClient,
      public std::enable_shared_from_this<MonitorVideoView::TickForwarder> {
public:
    explicit TickForwarder(MonitorVideoView* view)
        : view_(view)
    {
    }

    void setFramesPerSecond(int framesPerSecond)
    {
        std::lock_guard lock(mutex_);
        gate_ = video::FrameRateGate();
        gate_.setContentFPS(framesPerSecond);
        gate_.setTargetFPS(framesPerSecond);
    }

    void displayTick(std::uint64_t hostTime) override
    {
        {
            std::lock_guard lock(mutex_);
            if (!gate_.pass(hostTime))
                return;
        }
        if (drawQueued_.exchange(true))
            return;
        QPointer<MonitorVideoView> view = view_;
        platform::postQueued(QCoreApplication::instance(), [this, self = shared_from_this(), view]() {
            drawQueued_.store(false);
            if (view)
                view->drawFrame();
        });
    }

private:
    const QPointer<MonitorVideoView> view_;
    std::mutex mutex_;
    video::FrameRateGate gate_;
    std::atomic<bool> drawQueued_ {false};
};

MonitorVideoView::MonitorVideoView(
    QWidget* parent, video::DisplayLinkHub& displayLink, std::shared_ptr<platform::Device> device)
    : QWidget(parent)
    , displayLink_(displayLink)
    , layer_(std::make_shared<video::DrawableLayer>(device))
    , renderer_(video::MonitorTextureRenderer::make(device, nullptr))
    , repaintQueued_(std::make_shared<std::atomic<bool>>(false))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!renderer_) {
        static const platform::Logger log("com.tessaroy", "MonitorVideoView");
        log.error("The monitor cannot show video: no renderer could be made on {}",
            platform::logPublic(device ? "its video device" : "a missing video device"));
    }
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->refreshRate() >= 1)
        preferredFramesPerSecond_ = int(std::lround(screen->refreshRate()));

    // Presents arrive on the renderer's queue thread: the pointer is only looked at on the main thread,
    // and the flag keeps the event queue from filling with repaints.
    QPointer<MonitorVideoView> view(this);
    auto queued = repaintQueued_;
    std::weak_ptr<video::DrawableLayer> layer = layer_;
    auto shown = std::make_shared<std::weak_ptr<platform::Texture>>();
    layer_->setPresentedHandler([view, queued, layer, shown]() {
        platform::RenderedFrameCounter::frameRendered();
        // A drawable presented again holds the picture already painted.
        const auto presenting = layer.lock();
        const platform::SharedTexture presented = presenting ? presenting->presentedDrawable() : nullptr;
        if (presented && presented == shown->lock())
            return;
        *shown = presented;
        if (queued->exchange(true))
            return;
        platform::postQueued(QCoreApplication::instance(), [view, queued]() {
            queued->store(false);
            if (view)
                view->update();
        });
    });
}

MonitorVideoView::~MonitorVideoView()
{
    stopFrames();
    layer_->setPresentedHandler(nullptr);
}

QString MonitorVideoView::rendererFailureText()
{
    return tr("Video unavailable");
}

void MonitorVideoView::setTextureSupplier(video::MonitorTextureRenderer::TextureSupplier supplier)
{
    if (renderer_)
        renderer_->setTextureSupplier(std::move(supplier));
}

void MonitorVideoView::setPreferredFramesPerSecond(int framesPerSecond)
{
    preferredFramesPerSecond_ = std::clamp(framesPerSecond, 1, 240);
    if (ticks_)
        ticks_->setFramesPerSecond(preferredFramesPerSecond_);
}

void MonitorVideoView::startFrames()
{
    if (ticks_)
        return;
    ticks_ = std::make_shared<TickForwarder>(this);
    ticks_->setFramesPerSecond(preferredFramesPerSecond_);
    tickRegistration_ = displayLink_.registerClient(ticks_);
}

void MonitorVideoView::stopFrames()
{
    if (!ticks_)
        return;
    displayLink_.unregisterClient(tickRegistration_);
    ticks_.reset();
}

void MonitorVideoView::drawFrame()
{
    if (!renderer_)
        return;
    const qreal ratio = devicePixelRatioF();
    layer_->setDrawableSize(QSize(int(std::lround(width() * ratio)), int(std::lround(height() * ratio))));
    renderer_->draw(layer_);
}

void MonitorVideoView::hideEvent(QHideEvent* event)
{
    stopFrames();
    QWidget::hideEvent(event);
}

void MonitorVideoView::paintEvent(QPaintEvent* event)
{
    // Frames start with the first paint after a show, not with the show: behind a page still being
    // built (its updates held) nothing drawn could be seen, and the first frame's drawables are made
    // in a turn after the page's first picture instead of in the same turns. A hidden view painted
    // into a picture (a page grabbed as it fades out) stays without frames.
    if (isVisible())
        startFrames();
    QPainter painter(this);
    const platform::SharedTexture drawable = layer_->presentedDrawable();
    QImage picture = drawable ? drawable->toImage() : QImage();
    if (picture.isNull()) {
        painter.fillRect(rect(), Qt::black);
        // Said on the monitor too, so a blank monitor is not taken for a black source.
        if (!renderer_) {
            painter.setPen(QColor(Qt::lightGray));
            painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, rendererFailureText());
        }
        return;
    }
    picture.setDevicePixelRatio(devicePixelRatioF());
    // While a resize is on its way the last frame has the old size: stretch it for that moment.
    drawImageOverRegion(painter, event->region(), QRectF(rect()), picture);
}

} // namespace tessaroy::views
