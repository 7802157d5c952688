#include "Production/SwitcherDirectorLink.h"

#include "Devices/CameraFeed.h"
#include "Devices/CameraFeedManager.h"
#include "Platform/Log/Console.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"

namespace tessaroy::production {

SwitcherDirectorLink::SwitcherDirectorLink(devices::CameraFeedManager& cameraFeedManager,
    platform::NotificationCenter& notificationCenter,
    platform::Published<std::shared_ptr<director::AIEngineerViewModel>>& engineer,
    platform::Published<bool>& enabled, platform::Published<ContentSource>& programSource,
    SwitchToCamera switchToCamera)
    : cameraFeedManager_(cameraFeedManager)
    , engineer_(engineer)
    , enabled_(enabled)
    , programSource_(programSource)
    , switchToCamera_(std::move(switchToCamera))
{
    switchObserver_ = notificationCenter.addObserver(platform::NotificationNames::aiEngineerSwitchRequest,
        [this](const platform::Notification& notification) {
            if (!enabled_.get())
                return;
            const QVariant value = notification.userInfo.value(director::DirectorDecision::userInfoKey);
            if (!value.canConvert<director::DirectorDecision>())
                return;
            handleSwitch(value.value<director::DirectorDecision>());
        });
    programObserver_ = programSource_.didChange.connect([this](const ContentSource&) {
        if (const auto engineer = engineer_.get(); engineer && enabled_.get())
            engineer->setCurrentProgram(programSourceID());
    });
    feedsObserver_ = cameraFeedManager_.activeFeeds.didChange.connect([this](const auto&) {
        if (!enabled_.get())
            return;
        followCameraFrames();
        registerSources();
    });
}

SwitcherDirectorLink::~SwitcherDirectorLink()
{
    lifetime_.reset();
    switchObserver_.cancel();
    programObserver_.cancel();
    feedsObserver_.cancel();
    cameraFrameObservers_.clear();
}

std::optional<QString> SwitcherDirectorLink::programSourceID() const
{
    if (programSource_->isNone())
        return std::nullopt;
    return programSource_->id();
}

void SwitcherDirectorLink::followCameraFrames()
{
    cameraFrameObservers_.clear();
    if (!enabled_.get())
        return;
    for (const auto& feed : cameraFeedManager_.activeFeeds.get()) {
        const QString sourceID = ContentSource::camera(feed).id();
        cameraFrameObservers_.push_back(feed->currentSampleBuffer.didChange.connect(
            [this, sourceID](const std::optional<platform::CameraSampleBuffer>& sample) {
                if (sample && sample->pixelBuffer)
                    feedFrame(sourceID, sample->pixelBuffer, sample->presentationTime,
                        std::uint64_t(sample->hostTimeNanoseconds));
            }));
    }
}

void SwitcherDirectorLink::handleSwitch(const director::DirectorDecision& decision)
{
    platform::console(QStringLiteral("AI Engineer switching to: %1 (reason: %2)")
                          .arg(decision.toSourceID, director::rawValue(decision.reason)));
    for (const auto& feed : cameraFeedManager_.activeFeeds.get()) {
        if (ContentSource::camera(feed).id() == decision.toSourceID) {
            switchToCamera_(feed);
            return;
        }
    }
    platform::console(
        QStringLiteral("AI Engineer: Source %1 not found in camera feeds").arg(decision.toSourceID));
}

QCoro::Task<void> SwitcherDirectorLink::setEnabled(bool enabled)
{
    const std::weak_ptr<QObject> alive = lifetime_;
    enabled_ = enabled;
    feedEnabled_->store(enabled);
    followCameraFrames();
    const auto engineer = engineer_.get();
    if (!engineer)
        co_return;
    if (enabled) {
        co_await engineer->start();
        if (!alive.lock())
            co_return;
        co_await registerSources();
    } else {
        co_await engineer->stop();
    }
}

QCoro::Task<void> SwitcherDirectorLink::registerSources()
{
    const std::weak_ptr<QObject> alive = lifetime_;
    const auto engineer = engineer_.get();
    if (!engineer)
        co_return;
    const auto feeds = cameraFeedManager_.activeFeeds.get();
    for (const auto& feed : feeds) {
        const QString sourceID = ContentSource::camera(feed).id();
        // Each camera is registered once, however often the director is turned on.
        if (registeredSources_.contains(sourceID))
            continue;
        registeredSources_.insert(sourceID);
        director::CameraConfig config;
        config.name = QString::fromStdString(feed->device().displayName);
        config.sourceID = sourceID;
        co_await engineer->addCamera(config);
        if (!alive.lock())
            co_return;
    }
    co_await engineer->setCurrentProgram(programSourceID());
}

QCoro::Task<void> SwitcherDirectorLink::feedFrame(QString sourceID, platform::SharedPixelBuffer pixelBuffer,
    platform::MediaTime presentationTime, std::uint64_t hostTime)
{
    const auto engineer = engineer_.get();
    if (!enabled_.get() || !engineer)
        co_return;
    co_await engineer->publishFrame(sourceID, pixelBuffer, presentationTime, hostTime);
}

} // namespace tessaroy::production
