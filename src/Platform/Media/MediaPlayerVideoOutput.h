// The pull side of a player's video: a display-driven consumer maps its host time to an item time, asks
// whether a new picture is due then and takes it. Pictures come as shared read-only bi-planar buffers
// with their display time; each is handed out once, and older undue ones are dropped as later ones are
// taken. Made by its player and shared with the consumer; may outlive the player. Any thread.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Media/PlaybackClock.h"
#include "Platform/Media/VideoPictureQueue.h"
#include "Platform/Time/HostClock.h"
#include "Platform/Time/MediaTime.h"

#include <memory>
#include <optional>

namespace tessaroy::platform {

class MediaPlayerVideoOutput {
public:
    struct CopiedPixelBuffer {
        SharedPixelBuffer buffer;
        MediaTime displayTime;
    };

    MediaPlayerVideoOutput(const HostClock& hostClock, std::shared_ptr<PlaybackClock> clock,
        std::shared_ptr<VideoPictureQueue> queue);

    MediaTime itemTimeForHostTime(std::int64_t hostNanoseconds) const;
    // The item time now.
    MediaTime currentItemTime() const;
    bool hasNewPixelBuffer(MediaTime itemTime) const;
    // The newest picture due at the item time; an empty buffer when none is. A display-driven consumer
    // gives a tick or two as the lateness: a picture overtaken less than that ago is still handed out first
    // (`VideoPictureQueue::takePictureDue`).
    CopiedPixelBuffer copyPixelBuffer(MediaTime itemTime, std::int64_t latenessNanoseconds = 0);
    // The display time of the next picture to be handed out, once it is decoded.
    std::optional<MediaTime> nextDisplayTime() const;

    const HostClock& hostClock() const { return hostClock_; }

private:
    const HostClock& hostClock_;
    std::shared_ptr<PlaybackClock> clock_;
    std::shared_ptr<VideoPictureQueue> queue_;
};

} // namespace tessaroy::platform
