// The clock, timers, notification centre, telemetry and director a switcher works with; empty fields
// mean the process-wide ones (or none, where said). Tests give a manual clock, their own notification
// centre and fakes. Plain value type.
#pragma once

#include "Video/PlaybackEnvironment.h"

#include <memory>

namespace tessaroy::platform {
class HostClock;
class NotificationCenter;
class Scheduler;
} // namespace tessaroy::platform
namespace tessaroy::director {
class AIEngineerViewModel;
}

namespace tessaroy::production {

class FunnelEventSink;

struct PreviewProgramEnvironment {
    platform::Scheduler* scheduler = nullptr; // QtScheduler::shared()
    const platform::HostClock* hostClock = nullptr; // SystemHostClock::shared()
    platform::NotificationCenter* notificationCenter = nullptr; // NotificationCenter::shared()
    FunnelEventSink* telemetry = nullptr; // none: no funnel events
    // None: turning the director on only sets the flag.
    std::shared_ptr<director::AIEngineerViewModel> aiEngineer;
    // Its scheduler defaults to `scheduler` above.
    video::PlaybackEnvironment playback;
};

} // namespace tessaroy::production
