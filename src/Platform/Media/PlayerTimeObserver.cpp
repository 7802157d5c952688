/*
 * Each timer tick locks a weak pointer just for its report, so the timer does not keep the player
 * alive and ticks after its end do nothing.
 */
#include "Platform/Media/PlayerTimeObserver.h"

#include "Platform/Media/MediaPlayer.h"

namespace tessaroy::platform {

PlayerTimeObserver::PlayerTimeObserver(
    std::weak_ptr<MediaPlayer> player, std::chrono::nanoseconds interval, Scheduler& scheduler, Report report)
    : player_(std::move(player))
{
    timer_ = scheduler.scheduleRepeating(interval, [weakPlayer = player_, report = std::move(report)] {
        if (const auto player = weakPlayer.lock())
            report(player->currentTime());
    });
}

} // namespace tessaroy::platform
