// Turns the playback of one player into still images that carry the effect chain of one bus: pulls the
// player's newest picture on the display ticks, keeps it as `rawFrame`, runs it through the preview or
// program chain of the production's switcher on the main thread and publishes the result as
// `processedFrame` (the picture unchanged while the chain has no effects, the production is gone or the
// chain gives nothing). Pictures that come faster than the main thread takes them are coalesced to the
// newest. After a chain edit, `effectCountChanged` processes the last picture again.
//
// One observer serves one player for its whole life. Made, used and destroyed on the main thread;
// teardown stops the ticks and waits for a tick in flight; the production is not owned.
#pragma once

#include "Platform/Media/MediaPlayer.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/Subscription.h"
#include "Video/DisplayLinkHub.h"
#include "Views/Monitor/PlayerFramePuller.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <memory>

namespace tessaroy::production {
class UnifiedProductionManager;
}

namespace tessaroy::views {

class EffectAwareVideoFrameObserver final : public QObject, public platform::ObservableObject {
    Q_OBJECT
public:
    EffectAwareVideoFrameObserver(std::shared_ptr<platform::MediaPlayer> player,
        production::UnifiedProductionManager* productionManager, bool isPreview,
        video::DisplayLinkHub& displayLink = video::DisplayLinkHub::shared());
    ~EffectAwareVideoFrameObserver() override;

    // The newest picture handed out; null until the first. Never cleared.
    platform::Published<QImage> processedFrame {this, QImage()};

    // For a host that has changed the bus chain: `count` only goes into the log line.
    void effectCountChanged(int count);

    const QImage& rawFrame() const { return rawFrame_; }
    // The number of effects (enabled or not) in the bus chain when the last picture was processed.
    qsizetype lastProcessedEffectCount() const { return lastProcessedEffectCount_; }
    const std::shared_ptr<platform::MediaPlayer>& player() const { return player_; }
    const QUuid& observerId() const { return observerId_; }
    std::uint64_t coalescedFrames() const { return puller_.coalescedFrames(); }

private:
    QString bus() const;
    void frameAvailable(const QImage& picture);
    void processFrame(const QImage& picture);

    const std::shared_ptr<platform::MediaPlayer> player_;
    const QPointer<production::UnifiedProductionManager> productionManager_;
    const QUuid observerId_;
    const bool isPreview_;
    QImage rawFrame_;
    qsizetype lastProcessedEffectCount_ = 0;
    platform::Subscription statusSubscription_;
    PlayerFramePuller puller_;
};

} // namespace tessaroy::views
