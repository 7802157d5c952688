// Turns the playback of one player into still images for a monitor: pulls the player's newest picture on
// the display ticks, passes it through the optional transform on a serial queue of its own
// ("tessaroy.video.fx.processing") and publishes the result as `currentFrame` on the main thread. The
// transform sees only the newest picture: one that arrives while it works waits in a single slot, and a
// newer one replaces it (`skippedFrames`). It logs its life and the player's status changes.
//
// One observer serves one player for its whole life: a view that is given another player makes a new
// observer. Made, used and destroyed on the main thread; teardown stops the ticks, waits for a tick or a
// transform in flight and publishes nothing afterwards.
#pragma once

#include "Platform/Media/MediaPlayer.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/Subscription.h"
#include "Platform/Runtime/SerialExecutor.h"
#include "Video/DisplayLinkHub.h"
#include "Views/Monitor/PlayerFramePuller.h"

#include <QImage>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>

namespace tessaroy::views {

class VideoFrameObserver final : public QObject, public platform::ObservableObject {
    Q_OBJECT
public:
    // A null image from the transform publishes the picture unchanged.
    using FrameProcessor = std::function<QImage(const QImage&)>;

    VideoFrameObserver(std::shared_ptr<platform::MediaPlayer> player, bool isPreview,
        FrameProcessor frameProcessor = {},
        video::DisplayLinkHub& displayLink = video::DisplayLinkHub::shared());
    ~VideoFrameObserver() override;

    // The newest picture; null until the first. Never cleared.
    platform::Published<QImage> currentFrame {this, QImage()};

    const std::shared_ptr<platform::MediaPlayer>& player() const { return player_; }
    const QUuid& observerId() const { return observerId_; }
    bool isPreview() const { return isPreview_; }
    // Pictures the transform never saw because a newer one came first.
    std::uint64_t skippedFrames() const { return skippedFrames_ + puller_.coalescedFrames(); }

private:
    QString bus() const;
    void frameAvailable(const QImage& picture);
    void startProcessing(QImage picture);
    void processed(const QImage& picture);

    const std::shared_ptr<platform::MediaPlayer> player_;
    const QUuid observerId_;
    const bool isPreview_;
    const FrameProcessor frameProcessor_;
    std::unique_ptr<platform::SerialExecutor> processingQueue_;
    bool processing_ = false;
    QImage waiting_;
    std::uint64_t skippedFrames_ = 0;
    platform::Subscription statusSubscription_;
    PlayerFramePuller puller_;
};

} // namespace tessaroy::views
