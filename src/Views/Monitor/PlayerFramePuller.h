// Pulls the pictures of one player on the display ticks for a frame observer: on each tick it asks the
// player's video output whether a new picture is due and takes it; the owner's thread converts it to a
// BGRA image and hands it on. A picture that arrives while the previous one still waits to be handed
// over replaces it (counted in `coalescedFrames`), so a slow owner only ever sees the newest and the
// display clock never waits for a conversion. `stop()`, also
// run by the destructor, unregisters from the display clock and waits for a tick in flight: once it
// returns, nothing more reaches the handler.
//
// Owned by one frame observer; made, stopped and destroyed on the thread of `receiver` (the main thread),
// where the handler runs. Ticks run on the display clock's thread and touch only state behind one mutex.
#pragma once

#include "Platform/Gfx/Device.h"
#include "Platform/Media/MediaPlayerVideoOutput.h"
#include "Video/DisplayLinkHub.h"

#include <QImage>
#include <QObject>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <memory>

namespace tessaroy::views {

class PlayerFramePuller {
public:
    using FrameHandler = std::function<void(const QImage&)>;

    PlayerFramePuller(std::shared_ptr<platform::MediaPlayerVideoOutput> output, QObject* receiver,
        FrameHandler handler, video::DisplayLinkHub& displayLink,
        std::shared_ptr<platform::Device> device = platform::Device::systemDefault());
    ~PlayerFramePuller();
    PlayerFramePuller(const PlayerFramePuller&) = delete;
    PlayerFramePuller& operator=(const PlayerFramePuller&) = delete;

    void stop();
    bool isRunning() const { return ticks_ != nullptr; }
    // Pictures replaced by a newer one before the owner took them.
    std::uint64_t coalescedFrames() const;

private:
    class Ticks;

    video::DisplayLinkHub& displayLink_;
    std::shared_ptr<Ticks> ticks_;
    QUuid registration_;
};

} // namespace tessaroy::views
