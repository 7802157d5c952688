/*
 * Four subscriptions made in the constructor, together with setEnabled, drive the traffic between
 * switcher and director. Turning on stores the flag first, because the follow methods and
 * feedFrame read it, then hooks up frames, sound and still follow, and registers the cameras once
 * the director has started. Camera ids come from ContentSource throughout, so a camera's frames,
 * its registration and a switch request for it match by the same text. Coroutines that use the
 * link again after a co_await hold lifetime_ weakly and test it first, since the link may be
 * destroyed while they wait.
 */
#include "Production/SwitcherDirectorLink.h"

#include "Audio/AudioEngine.h"
#include "Devices/CameraFeed.h"
#include "Devices/CameraFeedManager.h"
#include "Platform/Log/Console.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"
#include "Platform/Time/Scheduler.h"
#include "Project/ConfirmedPTZAddresses.h"
#include "Video/PlayerAudioTap.h"

#include <algorithm>

namespace tessaroy::production {

namespace {

// Each frame's channels averaged.
std::vector<float> directorMonoOf(const std::vector<float>& interleaved, int channelCount)
{
    // At least one channel, so a count of zero cannot divide by zero. Samples that do not fill a
    // last frame are dropped: 7 samples in 2 channels give 3 mono values, and a frame of 0.2 and
    // 0.4 becomes 0.3.
    const auto channels = std::size_t(std::max(1, channelCount));
    std::vector<float> mono(interleaved.size() / channels);
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        float sum = 0;
        for (std::size_t channel = 0; channel < channels; ++channel)
            sum += interleaved[frame * channels + channel];
        mono[frame] = sum / float(channels);
    }
    return mono;
}

} // namespace

// The managers, the published values and the two references inside programSound are kept by
// reference, so they must outlive the link.
SwitcherDirectorLink::SwitcherDirectorLink(devices::CameraFeedManager& cameraFeedManager,
    audio::AudioEngine& audioEngine, platform::Scheduler& timers, ProgramSound programSound,
    platform::NotificationCenter& notificationCenter,
    platform::Published<std::shared_ptr<director::AIEngineerViewModel>>& engineer,
    platform::Published<bool>& enabled, platform::Published<ContentSource>& programSource,
    platform::Published<QList<project::CameraPTZSettings>>& ptzCameras, SwitchToCamera switchToCamera)
    : cameraFeedManager_(cameraFeedManager)
    , audioEngine_(audioEngine)
    , timers_(timers)
    , programSound_(programSound)
    , engineer_(engineer)
    , enabled_(enabled)
    , programSource_(programSource)
    , ptzCameras_(ptzCameras)
    , switchToCamera_(std::move(switchToCamera))
{
    switchObserver_ = notificationCenter.addObserver(platform::NotificationNames::aiEngineerSwitchRequest,
        [this](const platform::Notification& notification) {
            if (!enabled_.get())
                return;
            const QVariant value = notification.userInfo.value(director::DirectorDecision::userInfoKey);
            // A notification that carries no decision under the key is ignored.
            if (!value.canConvert<director::DirectorDecision>())
                return;
            handleSwitch(value.value<director::DirectorDecision>());
        });
    programObserver_ = programSource_.didChange.connect([this](const ContentSource&) {
        if (const auto engineer = engineer_.get(); engineer && enabled_.get())
            engineer->setCurrentProgram(programSourceID());
        // Called even while switching is off; followStill tests the flag itself.
        followStill();
    });
    feedsObserver_ = cameraFeedManager_.activeFeeds.didChange.connect([this](const auto&) {
        if (!enabled_.get())
            return;
        // Subscriptions belong to particular feeds, so a changed list needs them rebuilt.
        // registerSources is started here without waiting for it, and works out from its own
        // record what to add or remove.
        followCameraFrames();
        registerSources();
    });
    ptzObserver_ = ptzCameras_.didChange.connect([this](const auto&) {
        if (enabled_.get())
            registerSources();
    });
}

SwitcherDirectorLink::~SwitcherDirectorLink()
{
    // Goes first: cancelling the microphone feed below can wake its coroutine, which must already
    // find the link gone and leave its members alone.
    lifetime_.reset();
    switchObserver_.cancel();
    programObserver_.cancel();
    feedsObserver_.cancel();
    ptzObserver_.cancel();
    cameraFrameObservers_.clear();
    if (microphoneFeed_)
        microphoneFeed_->cancel();
    programSoundTimer_.cancel();
}

void SwitcherDirectorLink::feedProgramSound()
{
    const auto engineer = engineer_.get();
    const auto& tap = programSound_.tap.get();
    if (!engineer || !tap || !programSound_.isPlaying.get() || programSource_->isNone())
        return;
    const auto block = tap->fetchLatestInterleavedBuffer();
    // The tap is polled and may return the block of the previous tick again. Blocks are told apart
    // by comparing their samples, so one identical to the last is skipped.
    if (!block || block->samples == lastProgramBlock_)
        return;
    lastProgramBlock_ = block->samples;
    engineer->publishAudio(programSource_->id(), directorMonoOf(block->samples, block->channelCount));
}

void SwitcherDirectorLink::followStill()
{
    const auto engineer = engineer_.get();
    const auto* media = programSource_->asMedia();
    std::optional<QString> wanted;
    if (engineer && enabled_.get() && media && media->file.fileType == media::MediaFileType::image)
        wanted = programSource_->id();
    // Nothing to do while the wanted still is the followed one, so repeated calls do not restart
    // its movement. Going from still A to still B disables A and then enables B; going from A to a
    // camera only disables A.
    if (wanted == followedStill_)
        return;
    // Both reach the director in this order.
    if (followedStill_ && engineer)
        engineer->disableKenBurns(*followedStill_);
    followedStill_ = wanted;
    // A wanted id is set only when there is a director, so the pointer needs no second test here.
    if (wanted)
        engineer->enableKenBurns(*wanted, {director::KenBurnsStillFollow::MovementPattern::Kind::slowZoomIn});
}

std::optional<QString> SwitcherDirectorLink::programSourceID() const
{
    if (programSource_->isNone())
        return std::nullopt;
    return programSource_->id();
}

void SwitcherDirectorLink::followCameraFrames()
{
    // Dropping the old subscriptions first keeps one per active feed however often this runs, and
    // leaves none when switching is off.
    cameraFrameObservers_.clear();
    if (!enabled_.get())
        return;
    for (const auto& feed : cameraFeedManager_.activeFeeds.get()) {
        const QString sourceID = ContentSource::camera(feed).id();
        // The id is captured by value because the callback outlives this loop. Empty samples and
        // samples without a picture are passed over.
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
    // The request names its camera by id only, so the feed is looked up among those active now. A
    // camera that has left since the decision is logged and the program stays as it is.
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
    // Taken before the first suspension, while the link certainly exists.
    const std::weak_ptr<QObject> alive = lifetime_;
    enabled_ = enabled;
    // The copy of the flag that playback threads can read; the published one stays on the main
    // thread.
    feedEnabled_->store(enabled);
    followCameraFrames();
    const auto engineer = engineer_.get();
    // Without a director no sound is captured, even with switching on.
    followSound(enabled && engineer);
    followStill();
    if (!engineer)
        co_return;
    if (enabled) {
        co_await engineer->start();
        // registerSources is a member, so the link must still exist after the wait for the
        // director to start.
        if (!alive.lock())
            co_return;
        co_await registerSources();
    } else {
        co_await engineer->stop();
    }
}

void SwitcherDirectorLink::followSound(bool enabled)
{
    if (!enabled) {
        if (microphoneFeed_)
            microphoneFeed_->cancel();
        // An empty pointer marks the microphone as not followed, which lets the next turn-on start
        // a new feed with a fresh token.
        microphoneFeed_.reset();
        programSoundTimer_.cancel();
        return;
    }
    // Turning on twice keeps the running feed and timer and does not start a second pair.
    if (microphoneFeed_)
        return;
    microphoneFeed_ = std::make_unique<platform::CancellationSource>();
    // Runs until switching is turned off; the task is not awaited.
    feedMicrophone(microphoneFeed_->token());
    programSoundTimer_ = timers_.scheduleRepeating(programSoundInterval, [this] { feedProgramSound(); });
}

QCoro::Task<void> SwitcherDirectorLink::feedMicrophone(platform::CancellationToken token)
{
    const std::weak_ptr<QObject> alive = lifetime_;
    audio::AudioEngine& engine = audioEngine_;
    auto capture = co_await engine.startMicrophoneCapture();
    if (!capture)
        co_return;
    const audio::AudioEngine::ResultStream microphone = capture->results;
    // The loop below spends its time waiting in receive, where it cannot look at the token.
    // Finishing the stream on cancellation ends that wait.
    const auto stopOnCancel = token.onCancel([microphone] { microphone->finish(); });
    while (true) {
        const std::optional<audio::AudioProcessingResult> result = co_await microphone->receive();
        // The link is tested before engineer_ is read, because that reference is a member of the
        // link.
        if (!result || token.isCancelled() || !alive.lock())
            break;
        const auto engineer = engineer_.get();
        // A result without sound, or a moment without a director, skips this block but keeps the
        // capture running.
        if (!result->outputBuffer || !engineer)
            continue;
        engineer->publishAudio(audio::AudioEngine::microphoneSourceID,
            directorMonoOf(result->outputBuffer->interleavedFloats(),
                result->outputBuffer->effectiveDescription().channelCount));
    }
    // The engine goes with the production, after the switcher and this link.
    if (alive.lock())
        co_await engine.stopMicrophoneCapture(microphone);
}

director::CameraConfig SwitcherDirectorLink::configOf(const devices::CameraFeed& feed) const
{
    director::CameraConfig config;
    config.name = QString::fromStdString(feed.device().displayName);
    const QString deviceID = QString::fromStdString(feed.deviceInfo.deviceID);
    // A project may name any address: only one the operator confirmed on this machine is steered.
    const project::ConfirmedPTZAddresses confirmed;
    // The loop does not stop at a match, so of several matching settings the last one counts. With
    // no match the camera is registered without PTZ control.
    for (const project::CameraPTZSettings& settings : ptzCameras_.get()) {
        if (settings.cameraID == deviceID && settings.protocol == QLatin1String(settings.viscaOverIP)
            && confirmed.contains(settings)) {
            config.isPTZ = true;
            config.ptzAddress = settings.address;
            config.ptzPort = settings.port;
        }
    }
    return config;
}

QCoro::Task<void> SwitcherDirectorLink::registerSources()
{
    const std::weak_ptr<QObject> alive = lifetime_;
    const auto engineer = engineer_.get();
    if (!engineer)
        co_return;
    // A copy, because the published list may change during the waits below.
    const auto feeds = cameraFeedManager_.activeFeeds.get();
    // A camera unplugged or taken out of the production is no source to cut to any more.
    std::vector<QString> gone;
    // Ids are collected first and erased afterwards, since erasing inside this loop would
    // invalidate its iterator.
    for (const auto& [sourceID, config] : registeredSources_) {
        if (std::ranges::none_of(
                feeds, [&](const auto& feed) { return ContentSource::camera(feed).id() == sourceID; }))
            gone.push_back(sourceID);
    }
    for (const QString& sourceID : gone) {
        // The record is updated before the wait, so another run started meanwhile does not remove
        // the same camera again.
        registeredSources_.erase(sourceID);
        co_await engineer->removeCamera(sourceID);
        if (!alive.lock())
            co_return;
    }
    for (const auto& feed : feeds) {
        const QString sourceID = ContentSource::camera(feed).id();
        director::CameraConfig config = configOf(*feed);
        config.sourceID = sourceID;
        // Each camera is registered once, however often the director is turned on, and again only
        // when its PTZ control changed.
        const auto registered = registeredSources_.find(sourceID);
        if (registered != registeredSources_.end()) {
            const director::CameraConfig& known = registered->second;
            // Only the PTZ fields are compared; a new name alone does not register the camera
            // again. An address confirmed since the last run turns isPTZ from false to true, so
            // the camera is removed and added anew.
            if (known.isPTZ == config.isPTZ && known.ptzAddress == config.ptzAddress
                && known.ptzPort == config.ptzPort)
                continue;
            registeredSources_.erase(registered);
            co_await engineer->removeCamera(sourceID);
            if (!alive.lock())
                co_return;
        }
        // Recorded before the wait for the same reason as the removal above: an overlapping run
        // finds the camera already known.
        registeredSources_.insert_or_assign(sourceID, config);
        co_await engineer->addCamera(config);
        if (!alive.lock())
            co_return;
    }
    // Program changes made while switching was off were not reported, so the current source is
    // sent here, after the cameras it may refer to.
    co_await engineer->setCurrentProgram(programSourceID());
}

QCoro::Task<void> SwitcherDirectorLink::feedFrame(QString sourceID, platform::SharedPixelBuffer pixelBuffer,
    platform::MediaTime presentationTime, std::uint64_t hostTime)
{
    // The local shared pointer keeps the director alive during the wait, even if the switcher
    // replaces it. No member is read afterwards, so lifetime_ is not needed here.
    const auto engineer = engineer_.get();
    if (!enabled_.get() || !engineer)
        co_return;
    co_await engineer->publishFrame(sourceID, pixelBuffer, presentationTime, hostTime);
}

} // namespace tessaroy::production
