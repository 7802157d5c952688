// Puts a camera feed's newest picture (its preview image, else its frame) on an LED wall, 15 times a
// second, on the main thread. The loop takes the feed's pictures as the feed publishes them, and a
// gate holds them to one per 1/15 s (`platform::RateGate`). The gate takes a picture that comes up
// to half a camera frame early, so it keeps every preview of a feed (which holds its previews to
// 15 a second itself) and every other frame of a 30 fps camera, and the wall gets 15 pictures a
// second. A picture passed over because it came too early is put up a little later if no newer
// one comes, so the last picture of a feed that stops is not lost. The feed's capture thread is
// never waited for, a picture already shown is not uploaded again, a stage nobody watches gets no
// pictures (a look starting brings the newest at once), and a feed that stops being
// connected turns the wall to its "no signal" look (once per loss, with one
// `ledWallCameraFeedDisconnected` post) instead of leaving the last picture up forever.
//
// Paced by the host clock and scheduler it is given, which outlive it.
#pragma once

#include "Studio/StudioObject.h"

#include "Devices/CameraFeed.h"
#include "Platform/Observe/Signal.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Time/HostClock.h"
#include "Platform/Time/RateGate.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <memory>

namespace tessaroy::studio {

class LEDWallFeedLoop final : public QObject {
public:
    static constexpr std::chrono::nanoseconds pictureInterval {1'000'000'000 / 15};
    static constexpr std::uint64_t feedUpdatesPerReport = 225;

    // `watchers`: how many look at the stage now. The first turn comes at once.
    LEDWallFeedLoop(std::shared_ptr<StudioObject> wall, std::shared_ptr<devices::CameraFeed> feed,
        std::shared_ptr<const int> watchers, const platform::HostClock& clock,
        platform::Scheduler& scheduler);

    const std::shared_ptr<StudioObject>& wall() const { return m_wall; }
    const std::shared_ptr<devices::CameraFeed>& feed() const { return m_feed; }
    // One turn of the loop now, outside the gate: the newest picture if it is new, or the "no signal"
    // look.
    void tick();
    // A look at the stage began: a turn now, which brings the newest picture.
    void lookStarted();
    // After each new picture put on the wall.
    platform::Signal<> pictureShown;

private:
    // The feed published a picture or a status: the newest picture goes up if the gate takes it
    // now, else in a late turn unless a newer one comes first.
    void offer();
    void frameCame(const platform::SharedPixelBuffer& frame);
    // The turn for a picture passed over, at the end of the gate's slack.
    void lateTurn();
    void scheduleLateTurn(std::int64_t now);
    // Whether the feed is not connected; then the wall shows its "no signal" look.
    bool handleLostSignal();
    bool hasNewPicture() const;
    // Puts the newest picture up (the gate told).
    void show();

    std::shared_ptr<StudioObject> m_wall;
    std::shared_ptr<devices::CameraFeed> m_feed;
    std::shared_ptr<const int> m_watchers;
    const platform::HostClock& m_clock;
    platform::Scheduler& m_scheduler;
    platform::RateGate m_pace {pictureInterval};
    // The turn for a picture passed over.
    platform::TimerHandle m_lateTurn;
    platform::SubscriptionBag m_subscriptions;
    qint64 m_shownPicture = 0;
    // Without a preview picture, the feed's frame by its count.
    int m_shownFrame = -1;
    bool m_showsNoSignal = false;
    // Pictures put up; the first and every 225th after it (15 s at the loop's pace) are reported.
    std::uint64_t m_feedUpdates = 0;
};

} // namespace tessaroy::studio
