// Puts a camera feed's newest picture (its preview image, else its frame) on an LED wall, 15 times a
// second, on the main thread: the feed's capture thread is never waited for, a picture already shown
// is not uploaded again, a stage nobody watches gets no pictures (the next turn after a look starts
// brings the newest), and a feed that stops being connected turns the wall to its "no signal" look
// (once per loss, with one `ledWallCameraFeedDisconnected` post) instead of leaving the last picture
// up forever.
#pragma once

#include "Studio/StudioObject.h"

#include "Devices/CameraFeed.h"
#include "Platform/Observe/Signal.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace tessaroy::studio {

class LEDWallFeedLoop final : public QObject {
public:
    // `watchers`: how many look at the stage now.
    LEDWallFeedLoop(std::shared_ptr<StudioObject> wall, std::shared_ptr<devices::CameraFeed> feed,
        std::shared_ptr<const int> watchers);

    const std::shared_ptr<StudioObject>& wall() const { return m_wall; }
    const std::shared_ptr<devices::CameraFeed>& feed() const { return m_feed; }
    // One turn of the loop, as the timer runs it.
    void tick();
    // After each new picture put on the wall.
    platform::Signal<> pictureShown;

private:
    std::shared_ptr<StudioObject> m_wall;
    std::shared_ptr<devices::CameraFeed> m_feed;
    std::shared_ptr<const int> m_watchers;
    QTimer m_timer;
    qint64 m_shownPicture = 0;
    // Without a preview picture, the feed's frame by its count.
    int m_shownFrame = -1;
    bool m_showsNoSignal = false;
};

} // namespace tessaroy::studio
