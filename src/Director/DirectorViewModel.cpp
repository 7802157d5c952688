#include "Director/DirectorViewModel.h"

#include "PTZ/PTZDriverFactory.h"
#include "Platform/Log/Console.h"
#include "Platform/Observe/NotificationNames.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/Sleep.h"
#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemWallClock.h"
#include "Platform/Vision/PeopleAndFaces.h"

namespace tessaroy::director {

namespace {

// What one refresh copies from the director's worker, read there in one go.
struct DirectorRefreshReading {
    SubjectRegistrySnapshot snapshot;
    QHash<QString, AudioState> audioStates;
    std::optional<QString> currentProgram;
    QList<DirectorDecision> recentDecisions;
    DirectorMetrics metrics;
    TrackerMetrics tracker;
};

} // namespace

// Carries the director's scores and decisions to the main thread, where the state and the
// switcher hear them, and steers the PTZ cameras after each cycle.
class DirectorViewModel::Delegate final : public DirectorDelegate {
public:
    Delegate(DirectorViewModel& owner, std::weak_ptr<QObject> lifetime)
        : owner_(owner)
        , lifetime_(std::move(lifetime))
    {
    }

    QCoro::Task<bool> didDecideSwitch(DirectorDecision decision) override
    {
        // The switcher answers the request on the main thread, at once: its program source is
        // what it took.
        auto ask = [decision, lifetime = lifetime_, &owner = owner_] {
            if (!lifetime.lock())
                return false;
            owner.notifications_.post(platform::NotificationNames::aiEngineerSwitchRequest, nullptr,
                {{DirectorDecision::userInfoKey, QVariant::fromValue(decision)}});
            const bool taken = owner.state.currentProgramSource.get() == decision.toSourceID;
            if (taken)
                owner.state.lastDecision = decision;
            return taken;
        };
        co_return co_await platform::MainThread::run(std::move(ask));
    }

    QCoro::Task<> didUpdateScores(QList<ShotScore> scores, ShotWeights) override
    {
        onMain([scores](DirectorViewModel& owner) { owner.state.shotScores = scores; });
        co_await owner_.followPrimarySubjects();
    }

private:
    // Dropped once the view model is gone, so it never reaches a released state or centre.
    void onMain(std::function<void(DirectorViewModel&)> work)
    {
        const auto lifetime = lifetime_.lock();
        if (!lifetime)
            return;
        platform::MainThread::post(
            lifetime.get(), [&owner = owner_, work = std::move(work)] { work(owner); });
    }

    DirectorViewModel& owner_;
    std::weak_ptr<QObject> lifetime_;
};

DirectorViewModel::DirectorViewModel()
    : DirectorViewModel(Environment {platform::QtScheduler::shared(), platform::SystemWallClock::shared(),
        platform::NotificationCenter::shared(), std::make_unique<platform::OpenCvPeopleAndFacesDetector>()})
{
}

DirectorViewModel::DirectorViewModel(Environment environment)
    : timers_(environment.timers)
    , notifications_(environment.notifications)
    , registry_(environment.clock)
    , frameBus_(environment.clock)
    , tracker_(registry_, frameBus_, std::move(environment.detector), environment.clock)
    , audio_(environment.clock)
    , director_(registry_, audio_, AIEngineerSettings {}, environment.timers, environment.clock)
    , ptz_(environment.timers, environment.clock)
    , kenBurns_(environment.timers, environment.clock)
    , lifetime_(std::make_shared<QObject>())
    , delegate_(std::make_shared<Delegate>(*this, lifetime_))
    , executor_(std::make_unique<platform::SerialExecutor>(QStringLiteral("tessaroy.director")))
{
    // Every change of the settings after this one reaches the engines, each with its own value.
    settingsBinding_ = state.settings.didChange.connect(
        [this](const AIEngineerSettings& settings) { configureEngines(settings); });
    // The boxes follow each analysis, not the refresh: they are true of their frame only.
    executor_->post([this] { tracker_.setAnalysisListener([this] { handOverSubjects(); }); });
}

DirectorViewModel::~DirectorViewModel()
{
    if (refresh_)
        refresh_->cancel();
    for (const auto& [sourceID, poll] : ptzPolls_)
        poll->cancel();
    executor_->post([this] {
        tracker_.stop();
        director_.stop();
        kenBurns_.stop();
    });
    // Runs the stop above before the worker ends.
    executor_.reset();
    // Only now, on this thread: the worker's last jobs may have held it, and what they posted here
    // dies with it.
    lifetime_.reset();
}

QCoro::Task<void> DirectorViewModel::start()
{
    if (state.isEnabled)
        co_return;
    // Both before the first wait, so a second start meanwhile returns at once.
    state.isEnabled = true;
    state.isProcessing = true;
    const std::weak_ptr<QObject> alive = lifetime_;
    const bool stillFollows = state.settings->kenBurnsEnabled;
    auto work = [this, stillFollows] {
        tracker_.start();
        director_.setDelegate(delegate_);
        director_.start();
        if (stillFollows)
            kenBurns_.start();
    };
    co_await executor_->run(std::move(work));
    if (!alive.lock())
        co_return;
    co_await ptz_.start();
    if (!alive.lock() || !state.isEnabled)
        co_return;
    // The PTZ cameras registered before are asked again, from a new connection.
    const QList<CameraConfig> cameras = state.cameraConfigs;
    for (const CameraConfig& camera : cameras) {
        if (!camera.isPTZ)
            continue;
        auto driver = co_await ptz_.getDriver(camera.sourceID);
        if (!alive.lock() || !state.isEnabled)
            co_return;
        if (driver)
            followPTZ(std::move(driver));
    }
    refresh_ = std::make_unique<platform::CancellationSource>();
    // Runs until stop cancels it; the task is not awaited.
    refreshLoop(refresh_->token());
    platform::console("AI Video Engineer started");
}

QCoro::Task<void> DirectorViewModel::stop()
{
    state.isEnabled = false;
    state.isProcessing = false;
    if (refresh_) {
        refresh_->cancel();
        refresh_.reset();
    }
    // A director switched off asks its cameras nothing, and claims no link it does not watch.
    for (const auto& [sourceID, poll] : ptzPolls_)
        poll->cancel();
    ptzPolls_.clear();
    for (const QString& sourceID : state.ptzLinks->keys())
        showPTZLink(sourceID, PTZLink::notAsked);
    const std::weak_ptr<QObject> alive = lifetime_;
    auto work = [this] {
        tracker_.stop();
        director_.stop();
        kenBurns_.stop();
    };
    co_await executor_->run(std::move(work));
    if (!alive.lock())
        co_return;
    co_await ptz_.stop();
    // The scheduler tells the cameras to stop without waiting; a stop of our own after its one on
    // each camera's queue, then a turn of the scheduler, sees its stops through before we go on,
    // so none is still under way when the scheduler is released.
    const QList<CameraConfig> cameras = state.cameraConfigs;
    for (const CameraConfig& camera : cameras) {
        if (!alive.lock())
            co_return;
        const auto driver = co_await ptz_.getDriver(camera.sourceID);
        if (!driver)
            continue;
        const auto stopped = co_await driver->stopMovement();
        Q_UNUSED(stopped);
    }
    if (!alive.lock())
        co_return;
    co_await ptz_.settings();
    if (!alive.lock())
        co_return;
    platform::console("AI Video Engineer stopped");
}

QCoro::Task<void> DirectorViewModel::pause()
{
    state.isProcessing = false;
    auto work = [this] { director_.pause(); };
    co_await executor_->run(std::move(work));
}

QCoro::Task<void> DirectorViewModel::resume()
{
    state.isProcessing = true;
    auto work = [this] { director_.resume(); };
    co_await executor_->run(std::move(work));
}

QCoro::Task<void> DirectorViewModel::publishFrame(QString sourceID, platform::SharedPixelBuffer pixelBuffer,
    platform::MediaTime presentationTime, std::uint64_t hostTime)
{
    frameBus_.publish(std::move(sourceID), std::move(pixelBuffer), presentationTime, hostTime);
    co_return;
}

void DirectorViewModel::publishAudio(QString sourceID, std::vector<float> monoSamples)
{
    executor_->post([this, sourceID = std::move(sourceID), samples = std::move(monoSamples)] {
        if (!audio_.state(sourceID))
            audio_.startAnalyzing(sourceID);
        audio_.processSamples(sourceID, samples);
    });
}

QCoro::Task<void> DirectorViewModel::setCurrentProgram(std::optional<QString> sourceID)
{
    state.currentProgramSource = sourceID;
    auto work = [this, sourceID] { director_.setCurrentProgram(sourceID); };
    co_await executor_->run(std::move(work));
}

QCoro::Task<void> DirectorViewModel::addCamera(CameraConfig camera)
{
    auto configs = state.cameraConfigs.get();
    configs.append(camera);
    state.cameraConfigs = configs;
    if (registeredSources_.contains(camera.sourceID))
        co_return;
    registeredSources_.insert(camera.sourceID);
    const std::weak_ptr<QObject> alive = lifetime_;
    auto work = [this, camera] {
        director_.registerCamera(camera);
        audio_.startAnalyzing(camera.sourceID);
    };
    co_await executor_->run(std::move(work));
    if (!alive.lock() || !camera.isPTZ || !camera.ptzAddress || !camera.ptzPort)
        co_return;
    auto driver = ptz::PTZDriverFactory::createDriver(
        ptz::PTZDriverType::viscaOverIP, camera.sourceID, *camera.ptzAddress, *camera.ptzPort);
    if (!driver)
        co_return;
    co_await ptz_.registerDriver(driver);
    if (!alive.lock())
        co_return;
    followPTZ(std::move(driver));
}

void DirectorViewModel::followPTZ(std::shared_ptr<ptz::PTZDriver> driver)
{
    auto& poll = ptzPolls_[driver->sourceID()];
    if (poll)
        poll->cancel();
    poll = std::make_unique<platform::CancellationSource>();
    // Not awaited: the registration stands whatever the connection's outcome.
    connectPTZ(std::move(driver), poll->token());
}

QCoro::Task<> DirectorViewModel::connectPTZ(
    std::shared_ptr<ptz::PTZDriver> driver, platform::CancellationToken token)
{
    const std::weak_ptr<QObject> alive = lifetime_;
    const QString sourceID = driver->sourceID();
    const auto connected = co_await driver->connect();
    if (token.isCancelled() || !alive.lock())
        co_return;
    if (!connected) {
        showPTZLink(sourceID, PTZLink::disconnected);
        showPTZFailure(sourceID, connected.error());
        co_return;
    }
    // Over UDP the link opens without a word from the camera: connected means it answers.
    for (bool first = true;; first = false) {
        const auto answer = co_await driver->queryPosition();
        if (token.isCancelled() || !alive.lock())
            co_return;
        // A link that was closed is disconnected; one whose inquiry went unanswered is not answering.
        // Off, the director asks no more: one answer is no link it watches.
        const PTZLink link = !state.isEnabled                     ? PTZLink::notAsked
            : answer                                              ? PTZLink::connected
            : answer.error().kind == ptz::PTZError::Kind::timeout ? PTZLink::notAnswering
                                                                  : PTZLink::disconnected;
        showPTZLink(sourceID, link);
        if (answer) {
            auto positions = state.ptzPositions.get();
            positions.insert(sourceID, *answer);
            state.ptzPositions = positions;
            clearPTZFailure(sourceID);
        } else if (first) {
            showPTZFailure(sourceID, answer.error());
        }
        // A camera registered while the director is off is asked once, then again from its start.
        if (!state.isEnabled)
            co_return;
        // The token, held by this frame, is asked before `this` is touched again.
        const bool elapsed = co_await platform::sleepFor(timers_, ptzPollInterval, token);
        if (!elapsed || token.isCancelled())
            co_return;
    }
}

void DirectorViewModel::showPTZFailure(const QString& sourceID, const ptz::PTZError& error)
{
    const QString message = QStringLiteral("PTZ connection failed: ") + error.description();
    ptzFailures_.insert(sourceID, message);
    state.errorMessage = message;
}

void DirectorViewModel::clearPTZFailure(const QString& sourceID)
{
    // Only the camera's own message, and only while it is the one shown.
    const std::optional<QString> shown = ptzFailures_.take(sourceID);
    if (shown && state.errorMessage.get() == shown)
        state.errorMessage = std::nullopt;
}

void DirectorViewModel::showPTZLink(const QString& sourceID, PTZLink link)
{
    // Assigned only on a change: the cards need not redraw every poll.
    const auto shown = state.ptzLinks->constFind(sourceID);
    if (shown != state.ptzLinks->cend() && *shown == link)
        return;
    auto links = state.ptzLinks.get();
    links.insert(sourceID, link);
    state.ptzLinks = links;
    const bool answered = link == PTZLink::connected;
    const auto connectedShown = state.ptzConnected->constFind(sourceID);
    if (connectedShown == state.ptzConnected->cend() || *connectedShown != answered) {
        auto connected = state.ptzConnected.get();
        connected.insert(sourceID, answered);
        state.ptzConnected = connected;
    }
}

QCoro::Task<void> DirectorViewModel::removeCamera(QString sourceID)
{
    auto configs = state.cameraConfigs.get();
    configs.removeIf([&](const CameraConfig& config) { return config.sourceID == sourceID; });
    state.cameraConfigs = configs;
    registeredSources_.remove(sourceID);
    if (const auto poll = ptzPolls_.find(sourceID); poll != ptzPolls_.end()) {
        poll->second->cancel();
        ptzPolls_.erase(poll);
    }
    const std::weak_ptr<QObject> alive = lifetime_;
    auto work = [this, sourceID] {
        // Its track state, its subjects and what the tracker kept of it: a camera that is gone
        // is no candidate, and shows no one.
        director_.unregisterCamera(sourceID);
        registry_.clearSource(sourceID);
        tracker_.forgetSource(sourceID);
        kenBurns_.disable(sourceID);
        audio_.stopAnalyzing(sourceID);
        followStoppedByOperator_.remove(sourceID);
    };
    co_await executor_->run(std::move(work));
    if (!alive.lock())
        co_return;
    // The scheduler disconnects the driver as it forgets it.
    co_await ptz_.unregisterDriver(sourceID);
    if (!alive.lock())
        co_return;
    clearPTZFailure(sourceID);
    auto connected = state.ptzConnected.get();
    connected.remove(sourceID);
    state.ptzConnected = connected;
    auto links = state.ptzLinks.get();
    links.remove(sourceID);
    state.ptzLinks = links;
}

QCoro::Task<void> DirectorViewModel::updateCameraConfig(CameraConfig camera)
{
    auto configs = state.cameraConfigs.get();
    const auto listed = std::ranges::find(configs, camera.id, &CameraConfig::id);
    if (listed != configs.end()) {
        *listed = camera;
        state.cameraConfigs = configs;
    }
    auto work = [this, camera] { director_.registerCamera(camera); };
    co_await executor_->run(std::move(work));
}

QCoro::Task<void> DirectorViewModel::setPrimarySubject(std::optional<QUuid> subjectID)
{
    const std::weak_ptr<QObject> alive = lifetime_;
    auto work = [this, subjectID] { registry_.setPrimarySubject(subjectID); };
    co_await executor_->run(std::move(work));
    if (alive.lock())
        state.primarySubjectID = subjectID;
}

QCoro::Task<void> DirectorViewModel::autoSelectPrimarySubject()
{
    const std::weak_ptr<QObject> alive = lifetime_;
    auto work = [this] { return registry_.autoSelectPrimary(); };
    const auto chosen = co_await executor_->run(std::move(work));
    if (alive.lock() && chosen)
        state.primarySubjectID = chosen->id;
}

QCoro::Task<ptz::PTZResult<void>> DirectorViewModel::movePTZ(QString sourceID, PTZPosition position)
{
    co_return co_await ptz_.moveTo(std::move(sourceID), position);
}

QCoro::Task<ptz::PTZResult<void>> DirectorViewModel::ptzGoHome(QString sourceID)
{
    co_return co_await ptz_.goHome(std::move(sourceID));
}

QCoro::Task<ptz::PTZResult<void>> DirectorViewModel::ptzGoToPreset(QString sourceID, int preset)
{
    co_return co_await ptz_.gotoPreset(std::move(sourceID), preset);
}

QCoro::Task<void> DirectorViewModel::startPTZFollow(QString sourceID, Subject subject)
{
    const std::weak_ptr<QObject> alive = lifetime_;
    auto work = [this, sourceID] { followStoppedByOperator_.remove(sourceID); };
    co_await executor_->run(std::move(work));
    if (!alive.lock())
        co_return;
    co_await ptz_.startFollowing(sourceID, std::move(subject));
    if (!alive.lock())
        co_return;
    auto following = state.ptzFollowing.get();
    following.insert(sourceID, true);
    state.ptzFollowing = following;
}

QCoro::Task<void> DirectorViewModel::stopPTZFollow(QString sourceID)
{
    const std::weak_ptr<QObject> alive = lifetime_;
    auto work = [this, sourceID] { followStoppedByOperator_.insert(sourceID); };
    co_await executor_->run(std::move(work));
    if (!alive.lock())
        co_return;
    co_await ptz_.stopFollowing(sourceID);
    if (!alive.lock())
        co_return;
    auto following = state.ptzFollowing.get();
    following.insert(sourceID, false);
    state.ptzFollowing = following;
}

QCoro::Task<void> DirectorViewModel::enableKenBurns(
    QString sourceID, KenBurnsStillFollow::MovementPattern pattern)
{
    auto work = [this, sourceID, pattern] { kenBurns_.enable(sourceID, pattern, std::nullopt); };
    co_await executor_->run(std::move(work));
}

QCoro::Task<void> DirectorViewModel::disableKenBurns(QString sourceID)
{
    auto work = [this, sourceID] { kenBurns_.disable(sourceID); };
    co_await executor_->run(std::move(work));
}

std::optional<QRectF> DirectorViewModel::stillCropRect(const QString& sourceID) const
{
    if (!state.isEnabled.get() || !state.settings->kenBurnsEnabled)
        return std::nullopt;
    return kenBurns_.publishedCropRect(sourceID);
}

QCoro::Task<void> DirectorViewModel::updateSettings(AIEngineerSettings settings)
{
    // The binding hands them on as well: configuring twice with one record is configuring once.
    state.settings = settings;
    co_await configureEngines(std::move(settings));
}

QCoro::Task<> DirectorViewModel::configureEngines(AIEngineerSettings settings)
{
    const std::weak_ptr<QObject> alive = lifetime_;
    const bool running = state.isEnabled;
    auto work = [this, settings, running] {
        // Refused settings leave every engine as it was.
        if (!director_.configure(settings))
            return false;
        autoZoomEnabled_ = settings.autoZoomEnabled;
        if (settings.kenBurnsEnabled && running)
            kenBurns_.start();
        else if (!settings.kenBurnsEnabled)
            kenBurns_.stop();
        return true;
    };
    const bool accepted = co_await executor_->run(std::move(work));
    if (!alive.lock())
        co_return;
    if (!accepted) {
        // Unless a newer edit has come meanwhile, which has its own answer coming.
        if (state.settings.get() == settings)
            state.settings = settingsInForce_;
        co_return;
    }
    settingsInForce_ = settings;
    co_await ptz_.configure(settings.smoothingFactor, std::nullopt, std::nullopt, std::nullopt);
}

QCoro::Task<void> DirectorViewModel::forceSwitch(QString sourceID)
{
    auto work = [this, sourceID]() -> QCoro::Task<> { co_await director_.forceSwitch(sourceID); };
    co_await executor_->run(std::move(work));
}

QCoro::Task<> DirectorViewModel::refreshLoop(platform::CancellationToken token)
{
    while (!token.isCancelled()) {
        // A sleep that elapsed just before the cancel still says so, and its resume may come after the
        // view model is gone: the token, held by this frame, is asked before `this` is touched again.
        const bool elapsed = co_await platform::sleepFor(timers_, refreshInterval, token);
        if (!elapsed || token.isCancelled())
            co_return;
        const bool alive = co_await refreshState();
        if (!alive)
            co_return;
    }
}

QCoro::Task<bool> DirectorViewModel::refreshState()
{
    const std::weak_ptr<QObject> alive = lifetime_;
    auto read = [this] {
        // Subjects that lapsed with no analysis since leave the state too, in order with the hand-overs.
        handOverSubjects();
        return DirectorRefreshReading {registry_.snapshot(), audio_.allStates(),
            director_.currentState().currentProgram, director_.recentDecisions(), director_.metrics(),
            tracker_.metrics()};
    };
    const DirectorRefreshReading reading = co_await executor_->run(std::move(read));
    if (!alive.lock())
        co_return false;
    state.primarySubjectID = reading.snapshot.primarySubjectID;
    state.audioStates = reading.audioStates;
    state.currentProgramSource = reading.currentProgram;
    state.recentDecisions = reading.recentDecisions;
    if (!reading.recentDecisions.isEmpty())
        state.lastDecision = reading.recentDecisions.last();
    state.totalDecisions = reading.metrics.totalDecisions;
    state.autoSwitchCount = reading.metrics.autoSwitchCount;
    if (reading.tracker.analysisRate)
        state.fps = *reading.tracker.analysisRate;
    // A new failure is shown once; an older one the operator has seen is not put back over a later message.
    if (reading.tracker.failedFrames != shownTrackerFailures_) {
        shownTrackerFailures_ = reading.tracker.failedFrames;
        state.errorMessage = reading.tracker.lastError;
    }
    const QList<CameraConfig> cameras = state.cameraConfigs;
    for (const CameraConfig& camera : cameras) {
        if (!camera.isPTZ)
            continue;
        // Positions are what the cameras answer, not where the follow steps should have taken them.
        const auto mode = co_await ptz_.getMode(camera.sourceID);
        if (!alive.lock())
            co_return false;
        auto following = state.ptzFollowing.get();
        following.insert(camera.sourceID, mode == ptz::PTZScheduler::Mode::following);
        state.ptzFollowing = following;
    }
    co_return true;
}

void DirectorViewModel::handOverSubjects()
{
    QList<Subject> subjects = registry_.activeSubjects();
    {
        std::lock_guard lock(handOverMutex_);
        const bool waiting = subjectsHandedOver_.has_value();
        subjectsHandedOver_ = std::move(subjects);
        if (waiting)
            return;
    }
    // One post at a time, so the main thread's queue cannot fill with them however fast frames come.
    platform::MainThread::post(lifetime_.get(), [this] {
        std::optional<QList<Subject>> subjects;
        {
            std::lock_guard lock(handOverMutex_);
            subjects = std::exchange(subjectsHandedOver_, std::nullopt);
        }
        if (subjects)
            state.subjects = std::move(*subjects);
    });
}

QCoro::Task<> DirectorViewModel::followPrimarySubjects()
{
    if (!autoZoomEnabled_)
        co_return;
    const DirectorState current = director_.currentState();
    for (auto config = current.cameraConfigs.cbegin(); config != current.cameraConfigs.cend(); ++config) {
        if (!config->isPTZ || followStoppedByOperator_.contains(config.key()))
            continue;
        const auto track = current.trackStates.constFind(config.key());
        if (track == current.trackStates.cend() || !track->primarySubject)
            continue;
        const QString sourceID = config.key();
        const Subject subject = *track->primarySubject;
        const auto mode = co_await ptz_.getMode(sourceID);
        if (mode == ptz::PTZScheduler::Mode::following)
            co_await ptz_.updateFollowTarget(sourceID, subject);
        else
            co_await ptz_.startFollowing(sourceID, subject);
    }
}

QCoro::Task<TrackerMetrics> DirectorViewModel::trackerMetrics()
{
    auto work = [this] { return tracker_.metrics(); };
    co_return co_await executor_->run(std::move(work));
}

QCoro::Task<DirectorMetrics> DirectorViewModel::directorMetrics()
{
    auto work = [this] { return director_.metrics(); };
    co_return co_await executor_->run(std::move(work));
}

} // namespace tessaroy::director
