/*
 * Keeps a driver, mode, target and position per source and moves the cameras, on request or from a
 * follow loop. Public operations hand a lambda to executor_, where the maps are read and changed
 * without locks; a co_await on a driver lets other jobs in, so state read before it may be stale
 * after it. Sightings enter through startFollowing and updateFollowTarget, recordFollowTarget
 * turns them into a target position, and followPass steps following cameras towards it. Following
 * cameras move only once start has run, and a direct command that reaches a driver takes its
 * source out of following.
 */
#include "PTZ/PTZScheduler.h"

#include "PTZ/FollowSteering.h"
#include "Platform/Runtime/Sleep.h"

namespace tessaroy::ptz {

using director::PTZPosition;
using director::Subject;
using platform::logPublic;

namespace {

// Faster than moveTo's default of 0.5.
constexpr float homeSpeed = 0.7f;

} // namespace

PTZScheduler::PTZScheduler(platform::Scheduler& timers, const platform::WallClock& clock)
    : timers_(timers)
    , clock_(clock)
    , log_("com.tessaroy", "PTZScheduler")
    , signpost_("com.tessaroy", "PTZScheduler")
    , executor_(std::make_unique<platform::SerialExecutor>(QStringLiteral("PTZScheduler")))
{
}

PTZScheduler::~PTZScheduler()
{
    // A sleeping loop wakes, sees the cancellation and ends without touching the scheduler.
    executor_->post([this] {
        if (followLoop_)
            followLoop_->cancel();
    });
    executor_.reset();
}

QCoro::Task<> PTZScheduler::start()
{
    auto work = [this] {
        if (isRunning_)
            return;
        isRunning_ = true;
        // Each run gets its own source. After a stop and a quick start isRunning_ is true again,
        // so only the cancelled token of the earlier run tells its loop to end; otherwise two
        // loops would steer the same cameras.
        followLoop_ = std::make_unique<platform::CancellationSource>();
        // Runs on until cancelled; the task is not awaited.
        followLoop(followLoop_->token());
        signpost_.event("PTZSchedulerStart");
    };
    co_await executor_->run(std::move(work));
}

QCoro::Task<> PTZScheduler::stop()
{
    auto work = [this] {
        isRunning_ = false;
        if (followLoop_) {
            followLoop_->cancel();
            followLoop_.reset();
        }
        // Not awaited: stop returns while the cameras are told to stop.
        stopAllDrivers();
    };
    co_await executor_->run(std::move(work));
}

QCoro::Task<> PTZScheduler::registerDriver(std::shared_ptr<PTZDriver> driver)
{
    // The driver must not be null: its source ID is read at once and becomes the key in every map.
    auto work = [this, driver = std::move(driver)] {
        const QString sourceID = driver->sourceID();
        drivers_[sourceID] = driver;
        modes_[sourceID] = Mode::idle;
        log_.info("Registered PTZ driver for source: {}", logPublic(sourceID));
    };
    co_await executor_->run(std::move(work));
}

QCoro::Task<> PTZScheduler::unregisterDriver(QString sourceID)
{
    auto work = [this, sourceID]() -> QCoro::Task<> {
        // Taken before the erase, so the driver can still be disconnected below. The entries go
        // before that wait, so a follow pass running meanwhile no longer finds the source.
        const auto driver = driverFor(sourceID);
        drivers_.erase(sourceID);
        modes_.erase(sourceID);
        followTargets_.erase(sourceID);
        followedSightings_.erase(sourceID);
        targetPositions_.erase(sourceID);
        currentPositions_.erase(sourceID);
        // Nobody drives the camera any more, so its link is not kept open.
        if (driver)
            co_await driver->disconnect();
    };
    co_await executor_->run(std::move(work));
}

QCoro::Task<std::shared_ptr<PTZDriver>> PTZScheduler::getDriver(QString sourceID)
{
    auto work = [this, sourceID] { return driverFor(sourceID); };
    co_return co_await executor_->run(std::move(work));
}

QCoro::Task<> PTZScheduler::startFollowing(QString sourceID, Subject subject)
{
    auto work = [this, sourceID, subject]() -> QCoro::Task<> {
        // Set before the wait for the camera's answer, so getMode reports following at once. A
        // source that has no target yet is skipped by the passes until recordFollowTarget has
        // stored one.
        modes_[sourceID] = Mode::following;
        log_.info("Started following subject {} on {}", logPublic(subject.id.toString(QUuid::WithoutBraces)),
            logPublic(sourceID));
        co_await recordFollowTarget(sourceID, subject);
    };
    co_await executor_->run(std::move(work));
}

QCoro::Task<> PTZScheduler::updateFollowTarget(QString sourceID, Subject subject)
{
    auto work = [this, sourceID, subject]() -> QCoro::Task<> {
        // The mode is not touched here: a target recorded for a source that is not following is
        // kept, but no pass steers by it.
        const auto followed = followTargets_.find(sourceID);
        const auto sighting = followedSightings_.find(sourceID);
        // Subject and time must both match to count as the same sighting. Another subject seen at
        // the same instant, or the same subject seen again later, goes on to set a new target.
        if (followed != followTargets_.end() && followed->second.subjectID == subject.id
            && sighting != followedSightings_.end() && sighting->second == subject.lastSeen)
            co_return;
        co_await recordFollowTarget(sourceID, subject);
    };
    co_await executor_->run(std::move(work));
}

QCoro::Task<> PTZScheduler::stopFollowing(QString sourceID)
{
    auto work = [this, sourceID]() -> QCoro::Task<> {
        // Idle before the stop is sent, so a pass that starts during the wait does not set the
        // camera moving again.
        modes_[sourceID] = Mode::idle;
        followTargets_.erase(sourceID);
        followedSightings_.erase(sourceID);
        if (const auto driver = driverFor(sourceID)) {
            // A camera that cannot stop is no reason to keep following.
            const auto stopped = co_await driver->stopMovement();
            Q_UNUSED(stopped);
        }
        log_.info("Stopped following on {}", logPublic(sourceID));
    };
    co_await executor_->run(std::move(work));
}

QCoro::Task<PTZResult<void>> PTZScheduler::moveTo(QString sourceID, PTZPosition position, float speed)
{
    auto work = [this, sourceID, position, speed]() -> QCoro::Task<PTZResult<void>> {
        const auto driver = driverFor(sourceID);
        if (!driver)
            co_return std::unexpected(PTZError::notConnected());
        // Takes the source out of following, since the passes skip other modes. Success ends in
        // idle rather than in the earlier mode, so following resumes only after another
        // startFollowing. currentPositions_ stays as it was, because it holds follow steps only.
        modes_[sourceID] = Mode::movingToPosition;
        targetPositions_[sourceID] = position;
        const auto moved = co_await driver->moveTo(position, speed);
        if (moved) {
            ++commandsSent_;
            modes_[sourceID] = Mode::idle;
        }
        co_return moved;
    };
    co_return co_await executor_->run(std::move(work));
}

QCoro::Task<PTZResult<void>> PTZScheduler::goHome(QString sourceID)
{
    co_return co_await moveTo(std::move(sourceID), PTZPosition::home(), homeSpeed);
}

QCoro::Task<PTZResult<void>> PTZScheduler::gotoPreset(QString sourceID, int preset)
{
    auto work = [this, sourceID, preset]() -> QCoro::Task<PTZResult<void>> {
        const auto driver = driverFor(sourceID);
        if (!driver)
            co_return std::unexpected(PTZError::notConnected());
        // As in moveTo, this ends following. No target is recorded, because a preset is only a
        // number here and its position is not known; getTargetPosition keeps giving the earlier
        // one.
        modes_[sourceID] = Mode::movingToPosition;
        const auto recalled = co_await driver->gotoPreset(preset);
        if (recalled) {
            ++commandsSent_;
            modes_[sourceID] = Mode::idle;
        }
        co_return recalled;
    };
    co_return co_await executor_->run(std::move(work));
}

QCoro::Task<PTZResult<void>> PTZScheduler::startContinuousMove(
    QString sourceID, float panSpeed, float tiltSpeed, float zoomSpeed)
{
    auto work = [this, sourceID, panSpeed, tiltSpeed, zoomSpeed]() -> QCoro::Task<PTZResult<void>> {
        const auto driver = driverFor(sourceID);
        if (!driver)
            co_return std::unexpected(PTZError::notConnected());
        // Stays continuous after the driver accepts, unlike moveTo, because the camera keeps
        // moving until another command. The mode is set first so that no new follow pass steers
        // against the move.
        modes_[sourceID] = Mode::continuous;
        const auto started = co_await driver->startContinuousMove(panSpeed, tiltSpeed, zoomSpeed);
        if (started)
            ++commandsSent_;
        co_return started;
    };
    co_return co_await executor_->run(std::move(work));
}

QCoro::Task<PTZResult<void>> PTZScheduler::stopMovement(QString sourceID)
{
    auto work = [this, sourceID]() -> QCoro::Task<PTZResult<void>> {
        const auto driver = driverFor(sourceID);
        if (!driver)
            co_return PTZResult<void> {};
        // Ends following too, and does so before the wait. The mode stays idle even when the
        // driver reports an error.
        modes_[sourceID] = Mode::idle;
        const auto stopped = co_await driver->stopMovement();
        if (stopped)
            ++commandsSent_;
        co_return stopped;
    };
    co_return co_await executor_->run(std::move(work));
}

QCoro::Task<> PTZScheduler::configure(std::optional<float> smoothingFactor, std::optional<float> deadZone,
    std::optional<double> updateRate, std::optional<float> zoomMargin)
{
    auto work = [this, smoothingFactor, deadZone, updateRate, zoomMargin] {
        // The loop reads the settings before each sleep, so a new rate counts from the next sleep;
        // the one in progress keeps its old length.
        settings_ = settings_.configured(smoothingFactor, deadZone, updateRate, zoomMargin);
    };
    co_await executor_->run(std::move(work));
}

QCoro::Task<FollowSettings> PTZScheduler::settings()
{
    auto work = [this] { return settings_; };
    co_return co_await executor_->run(std::move(work));
}

QCoro::Task<PTZScheduler::Mode> PTZScheduler::getMode(QString sourceID)
{
    auto work = [this, sourceID] {
        // Looked up with find, because indexing would add an entry for a source nobody registered.
        const auto found = modes_.find(sourceID);
        return found == modes_.end() ? Mode::idle : found->second;
    };
    co_return co_await executor_->run(std::move(work));
}

QCoro::Task<std::optional<PTZPosition>> PTZScheduler::getTargetPosition(QString sourceID)
{
    auto work = [this, sourceID] {
        const auto found = targetPositions_.find(sourceID);
        return found == targetPositions_.end() ? std::nullopt : std::optional(found->second);
    };
    co_return co_await executor_->run(std::move(work));
}

QCoro::Task<std::optional<PTZPosition>> PTZScheduler::getCurrentPosition(QString sourceID)
{
    auto work = [this, sourceID] {
        const auto found = currentPositions_.find(sourceID);
        return found == currentPositions_.end() ? std::nullopt : std::optional(found->second);
    };
    co_return co_await executor_->run(std::move(work));
}

QCoro::Task<PTZSchedulerMetrics> PTZScheduler::getMetrics()
{
    auto work = [this] {
        // Counts modes, not drivers: with one registered camera and a second source followed
        // without a driver, the snapshot gives driverCount 1 and followingCount 2.
        const auto following = std::count_if(
            modes_.begin(), modes_.end(), [](const auto& entry) { return entry.second == Mode::following; });
        return PTZSchedulerMetrics {isRunning_, std::int64_t(drivers_.size()), std::int64_t(following),
            commandsSent_, movementsCancelled_};
    };
    co_return co_await executor_->run(std::move(work));
}

QCoro::Task<> PTZScheduler::followLoop(platform::CancellationToken token)
{
    while (!token.isCancelled()) {
        // Seconds to whole nanoseconds: an interval of 0.5 becomes 500,000,000. The sleep starts
        // after the previous pass has ended, so passes never overlap within a loop, and slow
        // drivers stretch the period.
        const auto interval = std::chrono::nanoseconds(std::int64_t(settings_.updateIntervalSeconds * 1e9));
        // A cancelled sleep returns before `this` is touched again.
        const bool elapsed = co_await platform::sleepFor(timers_, interval, token);
        if (!elapsed || !isRunning_)
            co_return;
        co_await followPass();
    }
}

QCoro::Task<> PTZScheduler::followPass()
{
    // Iterates over a copy, because an unregister during a driver wait may erase the entry the
    // iterator stands on. Targets and drivers are looked up live, so a source unregistered earlier
    // in the pass is skipped. Cameras are stepped one after another, and a slow driver delays
    // those behind it.
    const auto snapshot = modes_;
    for (auto entry = snapshot.begin(); entry != snapshot.end(); ++entry) {
        if (entry->second != Mode::following)
            continue;
        const QString& sourceID = entry->first;
        const auto target = targetPositions_.find(sourceID);
        const auto driver = driverFor(sourceID);
        if (target == targetPositions_.end() || !driver)
            continue;
        const auto known = currentPositions_.find(sourceID);
        // Before the first accepted step the camera is taken to be at home, so smoothing has a
        // starting point.
        const PTZPosition current = known == currentPositions_.end() ? PTZPosition::home() : known->second;
        const PTZPosition next = FollowSteering::smoothed(current, target->second, settings_.smoothingFactor);
        // A skipped step leaves currentPositions_ alone, so later passes measure from the same
        // point and move once the target is far enough away.
        if (!FollowSteering::shouldMove(current, next, settings_.deadZone))
            continue;
        const auto moved = co_await driver->moveTo(next, FollowSteering::speed(current, next));
        if (moved) {
            // Recorded only once accepted. After a failure the next pass starts from the old
            // position and, with target and settings unchanged, tries the same step again. Written
            // by key, since iterators found before the wait may no longer be valid.
            currentPositions_[sourceID] = next;
            ++commandsSent_;
        } else {
            log_.error("PTZ movement failed: {}", logPublic(moved.error().description()));
        }
    }
}

QCoro::Task<> PTZScheduler::stopAllDrivers()
{
    // Copies the shared pointers, so drivers_ may change during the waits and each driver stays
    // alive until its turn. A failed stop is ignored so that the remaining cameras are still told,
    // and the event is logged after the last answer.
    std::vector<std::shared_ptr<PTZDriver>> drivers;
    for (const auto& entry : drivers_)
        drivers.push_back(entry.second);
    for (const auto& driver : drivers) {
        const auto stopped = co_await driver->stopMovement();
        Q_UNUSED(stopped);
    }
    signpost_.event("PTZSchedulerStop");
}

QCoro::Task<> PTZScheduler::recordFollowTarget(QString sourceID, Subject subject)
{
    // Before the wait, so the same sighting handed in meanwhile is not steered by twice.
    followedSightings_[sourceID] = subject.lastSeen;
    // The subject was seen in the picture of the camera as it points now, which a camera still on
    // its way to the last step is not where it was sent; without an answer, the steps it took.
    const auto known = currentPositions_.find(sourceID);
    // Copied out before the query, because the map may change while the camera answers. The
    // reading only serves to place the target; the passes still smooth from currentPositions_.
    PTZPosition pointing = known == currentPositions_.end() ? PTZPosition::home() : known->second;
    if (const auto driver = driverFor(sourceID)) {
        if (const auto read = co_await driver->queryPosition())
            pointing = *read;
    }
    FollowTarget target {subject.id, sourceID, subject.center(), subject.boundingBox.size(), clock_.now()};
    // Computed before the move on the next line empties `target`.
    targetPositions_[sourceID] = FollowSteering::retargeted(pointing, FollowSteering::target(target));
    followTargets_[sourceID] = std::move(target);
}

// Returns a shared copy, so a driver found before a wait outlives an unregister during it. Null
// for an unknown source.
std::shared_ptr<PTZDriver> PTZScheduler::driverFor(const QString& sourceID) const
{
    const auto found = drivers_.find(sourceID);
    return found == drivers_.end() ? nullptr : found->second;
}

} // namespace tessaroy::ptz
