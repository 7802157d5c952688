#include "Director/DirectorViewModel.h"

#include "PTZ/PTZDriverFactory.h"
#include "Platform/Log/Console.h"
#include "Platform/Observe/NotificationNames.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemWallClock.h"
#include "Platform/Vision/PeopleAndFaces.h"

namespace tessaroy::director {

// Carries the director's decisions to the main thread, where the switcher hears them.
class DirectorViewModel::Delegate final : public DirectorDelegate {
public:
    Delegate(platform::NotificationCenter& notifications, QObject* mainThreadContext,
        std::function<QCoro::Task<>()> afterCycle)
        : notifications_(notifications)
        , mainThreadContext_(mainThreadContext)
        , afterCycle_(std::move(afterCycle))
    {
    }

    QCoro::Task<> didDecideSwitch(DirectorDecision decision) override
    {
        // Dropped with the context once the view model is gone, so it never reaches a released
        // notification centre.
        platform::MainThread::post(mainThreadContext_, [&notifications = notifications_, decision] {
            notifications.post(platform::NotificationNames::aiEngineerSwitchRequest, nullptr,
                {{DirectorDecision::userInfoKey, QVariant::fromValue(decision)}});
        });
        co_return;
    }

    QCoro::Task<> didUpdateScores(QList<ShotScore>, ShotWeights) override { co_await afterCycle_(); }

private:
    platform::NotificationCenter& notifications_;
    QObject* mainThreadContext_;
    std::function<QCoro::Task<>()> afterCycle_;
};

DirectorViewModel::DirectorViewModel()
    : DirectorViewModel(Environment {platform::QtScheduler::shared(), platform::SystemWallClock::shared(),
        platform::NotificationCenter::shared(), std::make_unique<platform::OpenCvPeopleAndFacesDetector>()})
{
}

DirectorViewModel::DirectorViewModel(Environment environment)
    : notifications_(environment.notifications)
    , registry_(environment.clock)
    , frameBus_(environment.clock)
    , tracker_(registry_, frameBus_, std::move(environment.detector), environment.clock)
    , audio_(environment.clock)
    , director_(registry_, audio_, AIEngineerSettings {}, environment.timers, environment.clock)
    , ptz_(environment.timers, environment.clock)
    , mainThreadContext_(std::make_unique<QObject>())
    , delegate_(std::make_shared<Delegate>(
          notifications_, mainThreadContext_.get(), [this] { return followPrimarySubjects(); }))
    , executor_(std::make_unique<platform::SerialExecutor>(QStringLiteral("tessaroy.director")))
{
}

DirectorViewModel::~DirectorViewModel()
{
    executor_->post([this] {
        tracker_.stop();
        director_.stop();
    });
    // Runs the stop above before the worker ends.
    executor_.reset();
}

QCoro::Task<void> DirectorViewModel::start()
{
    if (state.isEnabled)
        co_return;
    auto work = [this] {
        tracker_.start();
        director_.setDelegate(delegate_);
        director_.start();
    };
    co_await executor_->run(std::move(work));
    co_await ptz_.start();
    state.isEnabled = true;
    platform::console("AI Video Engineer started");
}

QCoro::Task<void> DirectorViewModel::stop()
{
    auto work = [this] {
        tracker_.stop();
        director_.stop();
    };
    co_await executor_->run(std::move(work));
    co_await ptz_.stop();
    // The scheduler tells the cameras to stop without waiting; a stop of our own after its one on
    // each camera's queue, then a turn of the scheduler, sees its stops through before we go on,
    // so none is still under way when the scheduler is released.
    for (const auto& driver : ptzDrivers_) {
        const auto stopped = co_await driver->stopMovement();
        Q_UNUSED(stopped);
    }
    co_await ptz_.settings();
    state.isEnabled = false;
    platform::console("AI Video Engineer stopped");
}

QCoro::Task<void> DirectorViewModel::addCamera(CameraConfig camera)
{
    if (registeredSources_.contains(camera.sourceID))
        co_return;
    registeredSources_.insert(camera.sourceID);
    auto work = [this, camera] {
        director_.registerCamera(camera);
        audio_.startAnalyzing(camera.sourceID);
    };
    co_await executor_->run(std::move(work));
    if (!camera.isPTZ || !camera.ptzAddress || !camera.ptzPort)
        co_return;
    auto driver = ptz::PTZDriverFactory::createDriver(
        ptz::PTZDriverType::viscaOverIP, camera.sourceID, *camera.ptzAddress, *camera.ptzPort);
    ptzDrivers_.push_back(driver);
    co_await ptz_.registerDriver(driver);
    // A failure is logged by the driver; the camera can be connected again later.
    co_await driver->connect();
}

QCoro::Task<void> DirectorViewModel::publishFrame(QString sourceID, platform::SharedPixelBuffer pixelBuffer,
    platform::MediaTime presentationTime, std::uint64_t hostTime)
{
    frameBus_.publish(std::move(sourceID), std::move(pixelBuffer), presentationTime, hostTime);
    co_return;
}

QCoro::Task<> DirectorViewModel::followPrimarySubjects()
{
    // Executor side, once per decision cycle.
    const DirectorState current = director_.currentState();
    for (auto config = current.cameraConfigs.cbegin(); config != current.cameraConfigs.cend(); ++config) {
        if (!config->isPTZ)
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
