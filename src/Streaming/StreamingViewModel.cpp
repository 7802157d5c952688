/*
 * Drives the streaming engine for the user interface and turns its status signal into the text and
 * flags the view shows. A start awaits the engine, opens a program feed that supplies it with
 * media and then begins a statistics timer; a stop ends these in the opposite order. The status
 * handler raises isPublishing, so start reads that flag to learn whether a stop came in between.
 * Camera setup works on a capture mixer beside the engine and is skipped while the program is
 * mirrored.
 */
#include "Streaming/StreamingViewModel.h"

#include "Platform/Log/Console.h"
#include "Production/UnifiedProductionManager.h"
#include "Streaming/FfmpegRtmpClient.h"
#include "Streaming/IngestURL.h"

#include <algorithm>

namespace tessaroy::streaming {

namespace {

// Divides by a decimal million: 4'500'000 gives "4.50 Mb/s".
QString megabitsPerSecond(double bitsPerSecond)
{
    return QString::asprintf("%.2f Mb/s", bitsPerSecond / 1e6);
}

} // namespace

production::ProductionDependencies::StreamingMaker StreamingViewModel::maker(platform::Scheduler& scheduler,
    const platform::HostClock& hostClock, const platform::WallClock& wallClock)
{
    // The returned function keeps references, so the scheduler and the clocks must outlive it and
    // the view models it makes. Each call builds a new engine with its own client.
    return [&scheduler, &hostClock, &wallClock](std::shared_ptr<audio::AudioEngine> audioEngine)
               -> std::unique_ptr<production::StreamingViewModelInterface> {
        auto engine = std::make_unique<StreamingEngine>(StreamingEngine::Dependencies {
            std::make_unique<FfmpegRtmpClient>(), scheduler, hostClock, wallClock});
        return std::make_unique<StreamingViewModel>(std::move(engine), std::move(audioEngine), scheduler);
    };
}

StreamingViewModel::StreamingViewModel(std::unique_ptr<StreamingEngine> engine,
    std::shared_ptr<audio::AudioEngine> audioEngine, platform::Scheduler& scheduler)
    : engine_(std::move(engine))
    , audioEngine_(std::move(audioEngine))
    , scheduler_(scheduler)
{
    setupAudioSession();
    // The handler captures this, which is why the destructor drops the subscription.
    statusSubscription_ = engine_->statusUpdates.connect(
        [this](const StreamingStatus& status) { updateUIFromStreamStatus(status); });
    // The switch acts on the sound on air at once, not only at the next start.
    programVolumeSubscription_ = includePiPAudioInProgram.didChange.connect([this](bool included) {
        // Without a feed there is nothing to adjust; routeProgram reads the switch when it opens
        // the next one.
        if (feed_)
            feed_->setProgramVolume(ProgramStreamFeed::programVolume(included));
    });
}

StreamingViewModel::~StreamingViewModel()
{
    // Both handlers capture this, so they are disconnected before the members they use begin to
    // go. Resetting alive_ then makes the weak pointers of suspended coroutines expire.
    statusSubscription_ = {};
    programVolumeSubscription_ = {};
    alive_.reset();
}

// Nothing is kept from the argument; routeProgram reaches the program through productionManager_.
void StreamingViewModel::bindToProgramManager(production::PreviewProgramManager&)
{
    platform::console("🔗 StreamingViewModel bound to PreviewProgramManager");
}

void StreamingViewModel::bindToLayerManager(production::LayerStackManager&)
{
    platform::console("🔗 StreamingViewModel bound to LayerStackManager");
}

void StreamingViewModel::bindToProductionManager(production::UnifiedProductionManager& manager)
{
    // A plain pointer without ownership, so the manager must outlive its use here. Until it is
    // set, routeProgram opens no feed and a stream gets no media from this class.
    productionManager_ = &manager;
    mixer_.captureFrom(manager.deviceManager());
    platform::console("🔗 StreamingViewModel bound to UnifiedProductionManager");
}

void StreamingViewModel::setupAudioSession()
{
    // The sound devices are opened by the audio engine; there is no session to configure here.
    statusMessage = QStringLiteral("Linux - no audio session needed");
    platform::console("✅ Linux detected - skipping audio session setup");
}

// True tells the caller to leave the camera alone; the message and the cleared cameraSetup are
// then already in place.
bool StreamingViewModel::skipsCameraForProgramMirror(const char* consoleLine)
{
    if (!mirrorProgramOutput)
        return false;
    platform::console(consoleLine);
    statusMessage = QStringLiteral("Program mirroring: camera disabled");
    cameraSetup = false;
    return true;
}

void StreamingViewModel::showCameraError(const devices::DeviceError& error, const char* consoleLead)
{
    const QString description = QString::fromStdString(error.localizedDescription());
    statusMessage = QStringLiteral("❌ Camera error: ") + description;
    platform::console(QString::fromUtf8(consoleLead) + description);
}

QCoro::Task<void> StreamingViewModel::setupCameraWithDevice(devices::CameraDeviceInfo device)
{
    if (skipsCameraForProgramMirror("🪞 Program mirroring active: skipping setupCameraWithDevice"))
        co_return;
    const std::weak_ptr<bool> alive = alive_;
    // Copied now because the device is moved into the mixer below, while the name is needed again
    // after the wait.
    const QString name = QString::fromStdString(device.localizedName);
    statusMessage = QStringLiteral("Setting up selected camera...");
    platform::console(QStringLiteral("🎥 Setting up camera with specific device: ") + name);
    platform::console(QStringLiteral("✅ Using selected camera: ") + name);
    statusMessage = QStringLiteral("Connecting to: ") + name;
    platform::console("📹 Attaching selected camera to mixer...");
    // The mixer may answer after the view model has gone, so the result is looked at only once
    // alive has been checked.
    const auto attached = co_await mixer_.attachVideo(std::move(device));
    if (alive.expired())
        co_return;
    if (!attached) {
        showCameraError(attached.error(), "❌ Camera setup error with selected device: ");
        cameraSetup = false;
        co_return;
    }
    cameraSetup = true;
    statusMessage = QStringLiteral("✅ Camera ready: ") + name;
    platform::console("✅ Camera setup successful with selected device!");
}

QCoro::Task<void> StreamingViewModel::setupCamera()
{
    if (skipsCameraForProgramMirror("🪞 Program mirroring active: skipping setupCamera"))
        co_return;
    const std::weak_ptr<bool> alive = alive_;
    statusMessage = QStringLiteral("Setting up camera...");
    platform::console("🎥 Starting automatic camera setup...");
    platform::console("📝 Configuring mixer...");
    co_await mixer_.setFrameRate(30);
    co_await mixer_.setSessionPreset(CapturePreset::medium);
    platform::console("🔍 Looking for camera devices...");
    std::optional<devices::CameraDeviceInfo> device;
    // With no device source the search is skipped and the method ends as if no camera had been
    // found.
    if (const auto devices = mixer_.devices()) {
        const std::vector<devices::CameraDeviceInfo> cameras = co_await devices->getCameraDevices();
        // The first connected camera in the list's order wins; ones listed but not connected are
        // passed over.
        const auto connected = std::ranges::find_if(cameras, &devices::CameraDeviceInfo::isConnected);
        // Copied out of the list, which ends with this block.
        if (connected != cameras.end())
            device = *connected;
    }
    if (alive.expired())
        co_return;
    if (!device) {
        statusMessage = QStringLiteral("❌ No camera device found");
        platform::console("❌ No camera device found");
        co_return;
    }
    const QString name = QString::fromStdString(device->localizedName);
    platform::console(QStringLiteral("✅ Found camera: ") + name);
    statusMessage = QStringLiteral("Found camera: ") + name;
    platform::console("📹 Attaching camera to mixer...");
    const auto attached = co_await mixer_.attachVideo(std::move(*device));
    if (alive.expired())
        co_return;
    if (!attached) {
        showCameraError(attached.error(), "❌ Camera setup error: ");
        co_return;
    }
    cameraSetup = true;
    statusMessage = QStringLiteral("✅ Camera ready");
    platform::console("✅ Camera setup successful!");
}

void StreamingViewModel::attachPreview(std::shared_ptr<CaptureMixer::Output> view)
{
    platform::console("🖼️ Attaching preview view...");
    previewView_ = std::move(view);
    platform::console("ℹ️ Preview attached (program output streaming)");
    statusMessage = QStringLiteral("✅ Preview ready");
}

QCoro::Task<void> StreamingViewModel::resetAndSetupWithDevice(devices::CameraDeviceInfo device)
{
    const std::weak_ptr<bool> alive = alive_;
    platform::console(QStringLiteral("🔄 Resetting StreamingViewModel to use device: ")
        + QString::fromStdString(device.localizedName));
    // A running stream is ended first, together with its feed and statistics timer. The device is
    // taken by value, so it lasts through this wait.
    if (isPublishing)
        co_await stop();
    if (alive.expired())
        co_return;
    co_await mixer_.setFrameRate(30);
    co_await mixer_.setSessionPreset(CapturePreset::medium);
    if (alive.expired())
        co_return;
    // While the program is mirrored this call returns without attaching the device, though the
    // stream has been stopped and the mixer set.
    co_await setupCameraWithDevice(std::move(device));
}

void StreamingViewModel::updateUIFromStreamStatus(const StreamingStatus& status)
{
    using Case = StreamingStatus::State::Case;
    // Connecting and connected leave isPublishing as it was. A fresh start has reported
    // disconnected just before connecting, so the flag is already false then.
    switch (status.state.kind()) {
    case Case::disconnected:
        isPublishing = false;
        statusMessage = QStringLiteral("Disconnected");
        break;
    case Case::connecting:
        statusMessage = QStringLiteral("Connecting...");
        break;
    case Case::connected:
        statusMessage = QStringLiteral("Connected");
        break;
    case Case::publishing:
        isPublishing = true;
        statusMessage = QStringLiteral("✅ Live (Program output)");
        break;
    case Case::stalled:
        // Still on air: the engine either sees the connection move again or reconnects.
        isPublishing = true;
        statusMessage = QStringLiteral("Stalled");
        break;
    case Case::reconnecting:
        // Still on air for the operator: the engine keeps trying, and Stop ends it.
        isPublishing = true;
        statusMessage = QStringLiteral("Reconnecting...");
        break;
    case Case::error:
        // When the engine goes on to reconnect, reconnecting follows this report and raises the
        // flag again.
        isPublishing = false;
        statusMessage = QStringLiteral("❌ Error: ") + status.state.message();
        break;
    }
}

QCoro::Task<std::expected<void, QString>> StreamingViewModel::start(QString rtmpURL, QString streamKey)
{
    const std::weak_ptr<bool> alive = alive_;
    // The log gets the redacted form of the address, and the stream key is not logged.
    platform::console(QStringLiteral("📡 Starting stream to ") + IngestURL::redacted(rtmpURL));
    statusMessage = QStringLiteral("Starting stream...");
    cameraSetup = false;
    // Each start begins from the defaults and replaces the engine's whole configuration, so an
    // earlier change to its reconnection setting does not carry over.
    StreamConfiguration configuration = StreamConfiguration::defaults();
    configuration.rtmpURL = std::move(rtmpURL);
    configuration.streamKey = std::move(streamKey);
    StreamingEngine::Result started = co_await engine_->startStream(std::move(configuration));
    // The engine may have gone with this object, so only a text made without members is returned.
    if (alive.expired())
        co_return std::unexpected(StreamingEngineError::cancelled().errorDescription());
    if (!started) {
        const QString description = started.error().errorDescription();
        // A stop that overtook the start has said what stands.
        if (started.error().kind() != StreamingEngineError::Kind::cancelled) {
            statusMessage = QStringLiteral("❌ Stream error: ") + description;
            isPublishing = false;
        }
        platform::console(QStringLiteral("❌ Streaming start error: ") + description);
        co_return std::unexpected(description);
    }
    // Comes after the engine's start because the engine refuses media until it is publishing. By
    // now the status handler has set isPublishing, which the test below relies on.
    co_await routeProgram();
    // A stop meanwhile has ended what this start began.
    if (alive.expired() || !isPublishing)
        co_return std::expected<void, QString> {};
    statisticsTimer_ = scheduler_.scheduleRepeating(statisticsPeriod, [this] { refreshStatistics(); });
    // Called once directly so the text does not wait for the timer's first period.
    refreshStatistics();
    platform::console("✅ Streaming started successfully using actors");
    co_return std::expected<void, QString> {};
}

QCoro::Task<void> StreamingViewModel::stop()
{
    const std::weak_ptr<bool> alive = alive_;
    platform::console("🛑 Stopping stream...");
    statusMessage = QStringLiteral("Stopping stream...");
    // The timer and the feed end before the engine is asked to stop, so the feed hands no more
    // media to a closing client and no refresh writes the text again.
    statisticsTimer_.cancel();
    endFeed();
    co_await engine_->stopStream();
    if (alive.expired())
        co_return;
    isPublishing = false;
    statisticsText = QString();
    // Replaces the "Disconnected" that the engine's report set during the wait, so this must come
    // after it.
    statusMessage = QStringLiteral("✅ Stream stopped");
    platform::console("✅ Streaming stopped");
}

void StreamingViewModel::applyAudioSourceChange()
{
    // Replaces the feed while the engine stays connected. When nothing is on air the choice is
    // simply read by the next routeProgram.
    if (isPublishing)
        routeProgram();
}

QCoro::Task<void> StreamingViewModel::routeProgram()
{
    const std::weak_ptr<bool> alive = alive_;
    endFeed();
    // Read after endFeed has raised it. If two source changes follow quickly, the first holds 4
    // and the second 5; when the first resumes it finds 5, and its feed is destroyed instead of
    // replacing the newer one.
    const std::uint64_t generation = feedGeneration_;
    if (!productionManager_)
        co_return;
    // Named, not a temporary of the awaited call: GCC 12 destroys such a temporary twice.
    ProgramStreamFeed::LevelsHandler showLevels = [this, alive](audio::AudioLevels levels) {
        if (alive.expired())
            return;
        programAudioRMS = levels.rms;
        programAudioPeak = levels.peak;
    };
    std::unique_ptr<ProgramStreamFeed> feed
        = co_await ProgramStreamFeed::open(*productionManager_, *engine_, selectedAudioSource,
            ProgramStreamFeed::programVolume(includePiPAudioInProgram), std::move(showLevels));
    if (alive.expired() || generation != feedGeneration_)
        co_return;
    // A failure to route the sound is shown, yet the feed is still kept. Where open gives no feed,
    // feed_ stays empty.
    if (feed && feed->routingFailure())
        statusMessage = QStringLiteral("Audio config error: ") + *feed->routingFailure();
    feed_ = std::move(feed);
}

void StreamingViewModel::endFeed()
{
    // Raised even when there is no feed, so that one still being opened is dropped on arrival.
    ++feedGeneration_;
    feed_.reset();
}

void StreamingViewModel::refreshStatistics()
{
    const StreamStatistics& statistics = engine_->getStatistics();
    // A copy taken under the engine's lock, so the bit rate and the frame count belong to the same
    // moment.
    const StreamingStatus status = engine_->getStatus();
    QString text = QStringLiteral("%1 · %2 frames")
                       .arg(megabitsPerSecond(status.currentBitrate))
                       .arg(status.framesPublished);
    // Said only when it happens, so that it stands out when it does.
    if (statistics.droppedFrames > 0)
        text += QStringLiteral(" · ⚠️ %1 dropped").arg(statistics.droppedFrames);
    // Ticks whose picture was still being drawn went out as the one before.
    if (const std::uint64_t repeated = feed_ ? feed_->tap().picturesRepeated() : 0; repeated > 0)
        text += QStringLiteral(" · %1 repeated").arg(repeated);
    // Shown even when zero, unlike the two counts above. A stream at 4.5 Mb/s with 300 frames and
    // 2 drops reads "4.50 Mb/s · 300 frames · ⚠️ 2 dropped · 0 reconnection attempts".
    const int attempts = statistics.reconnectionCount;
    statisticsText = text
        + (attempts == 1 ? QStringLiteral(" · 1 reconnection attempt")
                         : QStringLiteral(" · %1 reconnection attempts").arg(attempts));
}

} // namespace tessaroy::streaming
