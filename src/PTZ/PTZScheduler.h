// The one place where the system moves its PTZ cameras: one driver per production source, a mode
// per source, moves to positions and presets on request, and a follow loop that steers every
// following camera towards its subject in small smoothed steps, a pass every update interval
// plus the pass's own time. An actor: its state lives on its own executor, every operation is
// awaited from any thread, and a wait on a driver lets other operations and the follow loop run
// meanwhile. Owned by the director's view model for the life of the application; stop it and let
// its operations finish before destroying it.
#pragma once

#include "Director/Model/PTZPosition.h"
#include "Director/Model/Subject.h"
#include "PTZ/FollowSettings.h"
#include "PTZ/FollowTarget.h"
#include "PTZ/PTZDriver.h"
#include "PTZ/PTZSchedulerMetrics.h"
#include "PTZ/PTZSchedulerMode.h"
#include "Platform/Log/Logger.h"
#include "Platform/Log/Signpost.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/SerialExecutor.h"
#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemWallClock.h"

#include <map>
#include <memory>
#include <optional>

namespace tessaroy::ptz {

class PTZScheduler {
public:
    using Mode = PTZSchedulerMode;

    // `timers` paces the follow loop and `clock` stamps follow targets; a manual clock in tests.
    explicit PTZScheduler(platform::Scheduler& timers = platform::QtScheduler::shared(),
        const platform::WallClock& clock = platform::SystemWallClock::shared());
    ~PTZScheduler();
    PTZScheduler(const PTZScheduler&) = delete;
    PTZScheduler& operator=(const PTZScheduler&) = delete;

    // Starts the follow loop; nothing when it runs already.
    QCoro::Task<> start();
    // Ends the follow loop and, without waiting for them, tells every registered camera to stop.
    // Modes, targets and positions are kept, so a later start resumes following.
    QCoro::Task<> stop();

    // Replaces any driver of the driver's source; the source becomes idle. Nothing is contacted.
    QCoro::Task<> registerDriver(std::shared_ptr<PTZDriver> driver);
    // Forgets the source's driver, mode, follow target and positions, and disconnects the driver.
    QCoro::Task<> unregisterDriver(QString sourceID);
    QCoro::Task<std::shared_ptr<PTZDriver>> getDriver(QString sourceID);

    // No driver is needed: the loop skips the source until it has one.
    QCoro::Task<> startFollowing(QString sourceID, director::Subject subject);
    // Each new sighting turns the target from where the camera points now; the same sighting
    // handed in again changes nothing.
    QCoro::Task<> updateFollowTarget(QString sourceID, director::Subject subject);
    // Never fails; the camera's stop error is ignored.
    QCoro::Task<> stopFollowing(QString sourceID);

    // notConnected without a driver; the driver's error otherwise, leaving the mode at
    // movingToPosition.
    QCoro::Task<PTZResult<void>> moveTo(QString sourceID, director::PTZPosition position, float speed = 0.5f);
    QCoro::Task<PTZResult<void>> goHome(QString sourceID);
    QCoro::Task<PTZResult<void>> gotoPreset(QString sourceID, int preset);
    QCoro::Task<PTZResult<void>> startContinuousMove(
        QString sourceID, float panSpeed, float tiltSpeed, float zoomSpeed);
    // Without a driver: nothing, and no error.
    QCoro::Task<PTZResult<void>> stopMovement(QString sourceID);

    QCoro::Task<> configure(std::optional<float> smoothingFactor, std::optional<float> deadZone,
        std::optional<double> updateRate, std::optional<float> zoomMargin);
    QCoro::Task<FollowSettings> settings();

    QCoro::Task<Mode> getMode(QString sourceID);
    QCoro::Task<std::optional<director::PTZPosition>> getTargetPosition(QString sourceID);
    // The last follow step a driver accepted; none before the first.
    QCoro::Task<std::optional<director::PTZPosition>> getCurrentPosition(QString sourceID);
    QCoro::Task<PTZSchedulerMetrics> getMetrics();

private:
    // Executor side.
    QCoro::Task<> followLoop(platform::CancellationToken token);
    QCoro::Task<> followPass();
    QCoro::Task<> stopAllDrivers();
    QCoro::Task<> recordFollowTarget(QString sourceID, director::Subject subject);
    std::shared_ptr<PTZDriver> driverFor(const QString& sourceID) const;

    platform::Scheduler& timers_;
    const platform::WallClock& clock_;
    platform::Logger log_;
    platform::Signpost signpost_;

    // Executor only.
    std::map<QString, std::shared_ptr<PTZDriver>> drivers_;
    std::map<QString, Mode> modes_;
    std::map<QString, FollowTarget> followTargets_;
    // When the followed subject was last seen, per source: a sighting is steered by once.
    std::map<QString, QDateTime> followedSightings_;
    std::map<QString, director::PTZPosition> targetPositions_;
    std::map<QString, director::PTZPosition> currentPositions_;
    FollowSettings settings_;
    std::unique_ptr<platform::CancellationSource> followLoop_;
    bool isRunning_ = false;
    std::int64_t commandsSent_ = 0;
    std::int64_t movementsCancelled_ = 0;

    // Last member: destroyed first, so its draining jobs still see the state above.
    std::unique_ptr<platform::SerialExecutor> executor_;
};

} // namespace tessaroy::ptz
