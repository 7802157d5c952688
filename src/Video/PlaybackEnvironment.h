// Where a media playback gets its display ticks, shares its frames and schedules its redraws; empty
// fields mean the process-wide ones. Tests give a manual tick source, their own registry and a manual
// clock. Plain value type.
#pragma once

#include "Platform/Time/Scheduler.h"

namespace tessaroy::video {

class DisplayLinkHub;
class MediaFrameRegistry;

struct PlaybackEnvironment {
    DisplayLinkHub* hub = nullptr; // DisplayLinkHub::shared()
    MediaFrameRegistry* registry = nullptr; // MediaFrameRegistry::shared()
    platform::Scheduler* scheduler = nullptr; // QtScheduler::shared()
};

} // namespace tessaroy::video
