// Reports a player's current time every interval, on the injected scheduler's thread (the main thread
// for the application's scheduler), like a periodic time observer: the reports stop when the observer
// is destroyed or its player is gone. Owned by whoever installed it; scheduler's thread only.
#pragma once

#include "Platform/Time/MediaTime.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"

#include <chrono>
#include <functional>
#include <memory>

namespace tessaroy::platform {

class MediaPlayer;

class PlayerTimeObserver {
public:
    using Report = std::function<void(MediaTime currentTime)>;

    PlayerTimeObserver(std::weak_ptr<MediaPlayer> player, std::chrono::nanoseconds interval,
        Scheduler& scheduler, Report report);
    PlayerTimeObserver(const PlayerTimeObserver&) = delete;
    PlayerTimeObserver& operator=(const PlayerTimeObserver&) = delete;

    // The player it reports on, or null once gone.
    std::shared_ptr<MediaPlayer> player() const { return player_.lock(); }

private:
    std::weak_ptr<MediaPlayer> player_;
    TimerHandle timer_;
};

} // namespace tessaroy::platform
