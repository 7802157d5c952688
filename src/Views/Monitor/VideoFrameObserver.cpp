/*
 * Each picture from the puller enters at `frameAvailable`. Without a transform it becomes
 * `currentFrame` at once; with one it passes through `startProcessing`, the serial queue and
 * `processed`, which then takes up the waiting picture. `processing_`, `waiting_` and the skip
 * counter have no lock, because they are touched on this object's own thread only.
 */
#include "Views/Monitor/VideoFrameObserver.h"

#include "Platform/Log/Console.h"
#include "Platform/Runtime/QueuedPost.h"
#include "Views/Monitor/FrameObserverLog.h"

namespace tessaroy::views {

// The player must not be null, as its video output is fetched here. Members are initialised in the
// order the class declares them: `frameProcessor_` is filled before the queue tests it, and
// `puller_`, whose callback uses the others, comes last.
VideoFrameObserver::VideoFrameObserver(std::shared_ptr<platform::MediaPlayer> player, bool isPreview,
    FrameProcessor frameProcessor, video::DisplayLinkHub& displayLink)
    : player_(std::move(player))
    , observerId_(QUuid::createUuid())
    , isPreview_(isPreview)
    , frameProcessor_(std::move(frameProcessor))
    , processingQueue_(frameProcessor_
              ? std::make_unique<platform::SerialExecutor>(QStringLiteral("tessaroy.video.fx.processing"))
              : nullptr)
    , puller_(
          player_->videoOutput(), this, [this](const QImage& picture) { frameAvailable(picture); },
          displayLink)
{
    const QString who = observerIdText(observerId_) + QStringLiteral(" (") + bus() + u')';
    platform::console(QStringLiteral("🎬 VideoFrameObserver: Created with ID: ") + observerIdText(observerId_)
        + QStringLiteral(" for ") + bus());
    platform::console(
        QStringLiteral("🎬 VideoFrameObserver ") + who + QStringLiteral(": Setting up observers"));
    statusSubscription_ = logPlayerStatus(this, QStringLiteral("VideoFrameObserver"), bus(), player_);
    platform::console(QStringLiteral("✅ Display link started successfully for VideoFrameObserver ") + who);
}

VideoFrameObserver::~VideoFrameObserver()
{
    const QString who = observerIdText(observerId_) + QStringLiteral(" (") + bus() + u')';
    platform::console(
        QStringLiteral("🗑️ VideoFrameObserver ") + who + QStringLiteral(" is being deinitialized."));
    statusSubscription_.cancel();
    puller_.stop();
    platform::console(QStringLiteral("🗑️ Display link stopped for VideoFrameObserver ") + who);
    // Waits for a transform in flight; its hand-back dies with this object's queued events.
    processingQueue_.reset();
    platform::console(
        QStringLiteral("🗑️ VideoFrameObserver ") + who + QStringLiteral(" deinitialized."));
}

QString VideoFrameObserver::bus() const
{
    return isPreview_ ? QStringLiteral("PREVIEW") : QStringLiteral("PROGRAM");
}

// With a transform, one picture is in work and at most one waits. If A is being transformed when B
// and C arrive, B waits, C replaces it, `skippedFrames_` goes up by 1, and C is transformed next.
void VideoFrameObserver::frameAvailable(const QImage& picture)
{
    if (!frameProcessor_) {
        currentFrame = picture;
        return;
    }
    if (!processing_) {
        startProcessing(picture);
        return;
    }
    if (!waiting_.isNull())
        ++skippedFrames_;
    waiting_ = picture;
}

void VideoFrameObserver::startProcessing(QImage picture)
{
    processing_ = true;
    // The job works on its own copies of the transform and the picture and posts the result back,
    // so no member is read or written on the queue's thread.
    processingQueue_->post([this, transform = frameProcessor_, picture = std::move(picture)] {
        QImage result = transform(picture);
        platform::postQueued(
            this, [this, shown = result.isNull() ? picture : std::move(result)] { processed(shown); });
    });
}

void VideoFrameObserver::processed(const QImage& picture)
{
    currentFrame = picture;
    if (waiting_.isNull()) {
        processing_ = false;
        return;
    }
    // The exchange empties the slot, so the next arrival is not counted as a skip. `processing_`
    // stays true from one picture to the next.
    startProcessing(std::exchange(waiting_, QImage()));
}

} // namespace tessaroy::views
