#include "Production/UnifiedProductionManager.h"

#include "Audio/AudioBlockMixer.h"
#include "Devices/CameraCaptureSession.h"
#include "Platform/Log/Console.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/Sleep.h"
#include "Production/CommandCompletion.h"
#include "Production/RecordingServiceInterface.h"
#include "Production/StudioTemplateStage.h"

#include <QPointer>

#include <cmath>

namespace tessaroy::production {

namespace {

QString flagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

devices::GraphicsInitializationError startError(effects::GraphicsInitializationError error)
{
    return error == effects::GraphicsInitializationError::deviceUnavailable
        ? devices::GraphicsInitializationError::deviceUnavailable
        : devices::GraphicsInitializationError::commandQueueUnavailable;
}

// What a camera loop's pump reports when it stops.
struct PumpEnd {
    std::optional<std::string> failure;
};

QCoro::Task<PumpEnd> pumpFrames(std::shared_ptr<audio::FrameProcessor> frameProcessor,
    std::shared_ptr<devices::CameraCaptureSession::SampleStream> samples, QString key,
    bool failedSubmissionEndsLoop, platform::CancellationToken token)
{
    for (;;) {
        std::optional<platform::CameraSampleBuffer> sample = co_await samples->receive();
        if (!sample || token.isCancelled())
            co_return PumpEnd {};
        if (!sample->pixelBuffer)
            continue;
        auto submitted
            = co_await frameProcessor->submitFrame(sample->pixelBuffer, key, sample->presentationTime, token);
        if (!submitted && failedSubmissionEndsLoop)
            co_return PumpEnd {submitted.error().text()};
    }
}

} // namespace

struct UnifiedProductionManager::Engines {
    std::unique_ptr<MediaThumbnailManager> mediaThumbnailManager;
    std::shared_ptr<studio::VirtualStudioManager> studioManager;
    std::shared_ptr<devices::DeviceManager> deviceManager;
    std::shared_ptr<devices::CameraFeedManager> cameraFeedManager;
    std::unique_ptr<effects::EffectManager> effectManager;
    std::shared_ptr<audio::FrameProcessor> frameProcessor;
    std::shared_ptr<audio::AudioEngine> audioEngine;
    std::unique_ptr<StreamingViewModelInterface> streamingViewModel;
    std::unique_ptr<ProgramOutputs> outputs;
};

QCoro::Task<std::expected<UnifiedProductionManager::Built, ProductionStartError>>
UnifiedProductionManager::create(ProductionDependencies dependencies,
    std::shared_ptr<studio::VirtualStudioManager> studioManager,
    std::shared_ptr<devices::CameraFeedManager> cameraFeedManager)
{
    const platform::HostClock& hostClock = dependencies.capture.hostClock;
    const auto abandoned = [&dependencies] { return dependencies.owner && dependencies.owner->expired(); };
    const auto stopped = [] {
        return std::unexpected(ProductionStartError(audio::ProcessingError(
            audio::ProcessingError::Code::cancelled, "Its window closed while it started.")));
    };
    Engines engines;
    engines.mediaThumbnailManager = std::make_unique<MediaThumbnailManager>();
    engines.studioManager = studioManager
        ? std::move(studioManager)
        : std::make_shared<studio::VirtualStudioManager>(hostClock, dependencies.scheduler);
    engines.deviceManager = co_await devices::DeviceManager::create(dependencies.capture);
    if (abandoned())
        co_return stopped();
    engines.cameraFeedManager = cameraFeedManager
        ? std::move(cameraFeedManager)
        : std::make_shared<devices::CameraFeedManager>(
            engines.deviceManager, hostClock, dependencies.scheduler);

    std::shared_ptr<platform::Device> device = dependencies.systemDevice();
    if (!device)
        co_return std::unexpected(ProductionStartError(devices::GraphicsInitializationError::deviceUnavailable));
    auto effectManager = dependencies.makeEffectManager(device);
    if (!effectManager)
        co_return std::unexpected(ProductionStartError(startError(effectManager.error())));
    engines.effectManager = std::move(*effectManager);
    auto frameProcessor = dependencies.makeFrameProcessor(engines.effectManager->metalDevice(), hostClock);
    if (!frameProcessor)
        co_return std::unexpected(ProductionStartError(frameProcessor.error()));
    engines.frameProcessor = std::move(*frameProcessor);
    engines.audioEngine = std::make_shared<audio::AudioEngine>(dependencies.microphone, hostClock);
    // The program's own audio is the microphone's results, which the microphone's source has panned.
    co_await engines.audioEngine->markAlreadyMixed(programStreamKey);
    if (dependencies.makeLocalSound)
        co_await engines.audioEngine->setLocalOutput(programStreamKey, dependencies.makeLocalSound());
    if (abandoned())
        co_return stopped();
    if (dependencies.makeStreaming)
        engines.streamingViewModel = dependencies.makeStreaming(engines.audioEngine);
    if (dependencies.makeOutputs) {
        auto outputs = dependencies.makeOutputs(engines.effectManager->metalDevice());
        if (!outputs)
            co_return std::unexpected(ProductionStartError(outputs.error()));
        engines.outputs = std::move(*outputs);
    }

    std::unique_ptr<UnifiedProductionManager> manager(
        new UnifiedProductionManager(std::move(engines), dependencies));
    manager->setupIntegration();
    manager->startCompositors(dependencies.scheduler, hostClock, dependencies.programClockStepper);
    manager->loadDefaultStudio();
    systemLog().info("🎥 UnifiedProductionManager initialized with recording support");
    co_return Built {std::move(manager)};
}

UnifiedProductionManager::UnifiedProductionManager(
    Engines engines, const ProductionDependencies& dependencies)
    : mediaThumbnailManager_(std::move(engines.mediaThumbnailManager))
    , studioManager_(std::move(engines.studioManager))
    , deviceManager_(std::move(engines.deviceManager))
    , cameraFeedManager_(std::move(engines.cameraFeedManager))
    , effectManager_(std::move(engines.effectManager))
    , frameProcessor_(std::move(engines.frameProcessor))
    , audioEngine_(std::move(engines.audioEngine))
    , recordingService_(dependencies.recordingService)
    , hostClock_(&dependencies.capture.hostClock)
    , switcherEnvironment_(dependencies.switcher)
    , outputs_(std::move(engines.outputs))
    , streamingViewModel_(std::move(engines.streamingViewModel))
{
    if (!switcherEnvironment_.scheduler)
        switcherEnvironment_.scheduler = &dependencies.scheduler;
    if (!switcherEnvironment_.hostClock)
        switcherEnvironment_.hostClock = &dependencies.capture.hostClock;
    subscriptions_ += selectedPreviewCameraID.didChange.connect(
        this, [this](const auto&) { platform::MainThread::post(this, [this] { ensurePreviewRunning(); }); });
    // Whatever puts a camera on program (a load with studio mode off, a take, the director, a project)
    // moves the program loop and the program audio to it.
    subscriptions_
        += previewProgramManager().programSource.didChange.connect(this, [this](const ContentSource& source) {
               spoilMediaSegment();
               offerRecording(source);
               if (const auto* camera = source.asCamera(); camera && camera->feed)
                   switchProgram(camera->feed->deviceInfo.deviceID);
           });
    // A service left offering the record action by an earlier production is told the truth.
    offerRecording(previewProgramManager().programSource.get());
    subscriptions_
        += layerStackManager_->layers.didChange.connect(this, [this](const auto&) { spoilMediaSegment(); });
    subscriptions_ += previewProgramManager().isProgramPlaying.didChange.connect(this, [this](bool playing) {
        if (!playing)
            spoilMediaSegment();
    });
}

UnifiedProductionManager::~UnifiedProductionManager() = default;

const platform::Logger& UnifiedProductionManager::systemLog()
{
    static const platform::Logger logger("com.tessaroy", "UnifiedProductionManager");
    return logger;
}

void UnifiedProductionManager::log(const QString& message) const
{
    platform::console(QStringLiteral("🎥 [UnifiedProductionManager] ") + message);
    systemLog().info("{}", platform::logPublic(message.toStdString()));
}

void UnifiedProductionManager::setupIntegration()
{
    // Hands the streaming view model to the camera feed manager once it exists.
    if (outputs_)
        outputs_->attach(*this);
}

void UnifiedProductionManager::startCompositors(
    platform::Scheduler& scheduler, const platform::HostClock& hostClock, platform::Scheduler* clockStepper)
{
    layerStackManager_->setProductionManager(this);
    PreviewProgramManager& switcher = previewProgramManager();
    switcher.setLayerStacks(layerStackManager_.get());
    const auto moviePlayers = [this] {
        return LayerMoviePlayers(
            effectManager_->metalDevice(), *switcherEnvironment_.hostClock, switcherEnvironment_.playback);
    };
    // One cache for both buses: a layer the take moves to program is already decoded.
    const auto images = std::make_shared<LayerImageCache>();
    programSources_ = std::make_unique<BusCompositionSources>(
        false, *layerStackManager_, switcher, *cameraFeedManager_, images,
        [this] {
            return BusCompositionSources::CameraLoopPicture {
                programPictureDeviceID_, programCurrentTexture.get()};
        },
        moviePlayers(),
        [engine = audioEngine_](std::vector<audio::AudioMixInput> heard) {
            engine->setMixInputs(programStreamKey, std::move(heard));
        });
    previewSources_ = std::make_unique<BusCompositionSources>(
        true, *layerStackManager_, switcher, *cameraFeedManager_, images,
        [this] {
            return BusCompositionSources::CameraLoopPicture {
                previewPictureDeviceID_, previewCurrentTexture.get()};
        },
        moviePlayers());
    programCompositor_ = std::make_unique<BusCompositor>(
        QStringLiteral("production.compositor.program"),
        [sources = programSources_.get()] { return sources->read(); }, scheduler, hostClock, clockStepper);
    previewCompositor_ = std::make_unique<BusCompositor>(
        QStringLiteral("production.compositor.preview"),
        [sources = previewSources_.get()] { return sources->read(); }, scheduler, hostClock, clockStepper);
    // Stage cameras are drawn at the program canvas's size, once per camera whichever buses show
    // it: a 1080p program gets a 1080p render, a vertical one a vertical render.
    virtualCameraRenders_
        = std::make_unique<VirtualCameraRenders>(*studioManager_, programCompositor_->canvasSize());
    programVirtualCamera_
        = std::make_unique<VirtualCameraBusPicture>(*virtualCameraRenders_, QStringLiteral("program"));
    previewVirtualCamera_
        = std::make_unique<VirtualCameraBusPicture>(*virtualCameraRenders_, QStringLiteral("preview"));
    programSources_->showVirtualCamerasWith(programVirtualCamera_.get());
    previewSources_->showVirtualCamerasWith(previewVirtualCamera_.get());
    // AUTO dissolves on program into what preview shows.
    programSources_->mixTransitionsWith(
        [preview = previewCompositor_.get()] { return preview->latestFrame().texture; });
    const double framesPerSecond = switcher.targetFPS.get();
    programCompositor_->start(framesPerSecond);
    previewCompositor_->start(framesPerSecond);
    subscriptions_ += switcher.targetFPS.didChange.connect(this, [this](const double& fps) {
        programCompositor_->start(fps);
        previewCompositor_->start(fps);
    });
    // A clip on program before any camera still needs the program sound that outputs record and
    // stream, with the clip mixed into it.
    subscriptions_ += switcher.programSource.didChange.connect(this, [this](const ContentSource& source) {
        if (!source.isNone() && !programAudioTask_)
            startProgramAudioProcessing();
    });
}

void UnifiedProductionManager::loadDefaultStudio()
{
    currentStudioName = QStringLiteral("Default Studio");
    StudioConfiguration studio {QUuid::createUuid(), QStringLiteral("Default Studio"),
        QStringLiteral("Default studio setup"), QStringLiteral("tv.circle")};
    currentStudio = studio;
    auto studios = availableStudios.get();
    studios.push_back(std::move(studio));
    availableStudios = std::move(studios);
    hasUnsavedChanges = false;
}

StudioTemplate UnifiedProductionManager::studioTemplateNamed(const QString& studioName)
{
    static const std::pair<const char*, StudioTemplate> table[]
        = {{"News Studio", StudioTemplate::news}, {"Talk Show", StudioTemplate::talkShow},
            {"Podcast", StudioTemplate::podcast}, {"Concert", StudioTemplate::concert},
            {"Product Demo", StudioTemplate::productDemo}, {"Gaming", StudioTemplate::gaming}};
    for (const auto& [name, studioTemplate] : table) {
        if (studioName == QLatin1String(name))
            return studioTemplate;
    }
    return StudioTemplate::custom;
}

void UnifiedProductionManager::loadStudio(const StudioConfiguration& studio)
{
    currentStudioName = studio.name;
    loadTemplate(studioTemplateNamed(studio.name));
    hasUnsavedChanges = false;
}

void UnifiedProductionManager::loadTemplate(StudioTemplate studioTemplate)
{
    buildTemplateStage(studioTemplate, *studioManager_);
    currentTemplate = studioTemplate;
}

std::vector<std::shared_ptr<studio::StudioObject>> UnifiedProductionManager::availableLEDWalls() const
{
    std::vector<std::shared_ptr<studio::StudioObject>> walls;
    std::ranges::copy_if(studioManager_->studioObjects.get(), std::back_inserter(walls),
        [](const auto& object) { return object->type.get() == studio::StudioTool::ledWall; });
    return walls;
}

void UnifiedProductionManager::switchToVirtualMode()
{
    isVirtualStudioActive = true;
    platform::MainThread::post(this, [this] { refreshCameraDevicesForMode(); });
}

void UnifiedProductionManager::switchToLiveMode()
{
    platform::MainThread::post(this, [this] { refreshCameraDevicesForMode(); });
}

void UnifiedProductionManager::switchToVirtualCamera(const std::shared_ptr<studio::VirtualCamera>& camera)
{
    setVirtualCameraActive(camera);
    hasUnsavedChanges = true;
}

void UnifiedProductionManager::setVirtualCameraActive(const std::shared_ptr<studio::VirtualCamera>& camera)
{
    studioManager_->selectCamera(camera);
}

QCoro::Task<void> UnifiedProductionManager::refreshCameraDevicesForMode()
{
    QPointer<UnifiedProductionManager> self(this);
    const std::shared_ptr<devices::DeviceManager> devices = deviceManager_;
    auto found = co_await devices->discoverDevices(true);
    if (!self)
        co_return;
    if (!found) {
        log(QStringLiteral("Failed to refresh camera devices: ")
            + QString::fromStdString(found.error().localizedDescription()));
        co_return;
    }
    objectWillChange.emit();
}

PreviewProgramManager& UnifiedProductionManager::previewProgramManager()
{
    if (!switcher_)
        switcher_ = std::make_unique<PreviewProgramManager>(*cameraFeedManager_, *this, *effectManager_,
            *frameProcessor_, *audioEngine_, switcherEnvironment_);
    return *switcher_;
}

platform::SharedTexture UnifiedProductionManager::currentProgramOutputTexture()
{
    if (platform::SharedTexture media = previewProgramManager().programTexture())
        return media;
    return programCurrentTexture.get();
}

void UnifiedProductionManager::setSelectedPreviewCameraID(std::optional<std::string> cameraID)
{
    selectedPreviewCameraID = std::move(cameraID);
}

effects::SharedEffectChain UnifiedProductionManager::busChain(bool program) const
{
    return program ? effectManager_->getProgramEffectChain() : effectManager_->getPreviewEffectChain();
}

void UnifiedProductionManager::busEffectsDidChange()
{
    // A take or a preset stores a new chain object for the bus; each loop's stream follows it, so the
    // camera on a bus always runs what the bus shows in its effect panel.
    for (const bool program : {true, false})
        frameProcessor_->updateEffectChain(program ? programStreamKey : previewStreamKey, busChain(program));
    spoilMediaSegment();
    objectWillChange.emit();
}

void UnifiedProductionManager::spoilMediaSegment()
{
    if (mediaSegment_)
        mediaSegment_->spoiled = true;
}

QCoro::Task<void> UnifiedProductionManager::switchProgram(std::string cameraID)
{
    systemLog().info("🎥 SWITCH PROGRAM REQUEST: {}", platform::logPublic(cameraID));
    // A loop that failed on this camera is started again.
    if (selectedProgramCameraID.get() == cameraID && !programCameraError->has_value())
        co_return;
    selectedProgramCameraID = cameraID;
    ensureProgramRunning();
}

QCoro::Task<void> UnifiedProductionManager::initialize()
{
    isVirtualStudioActive = true;
    hasUnsavedChanges = false;
    QPointer<UnifiedProductionManager> self(this);
    auto changes = co_await deviceManager_->deviceChangeNotifications();
    if (!self)
        co_return;
    platform::CancellationSource cancellation;
    deviceChangeTask_.emplace(cancellation, followDeviceChanges(changes, cancellation.token()));
}

QCoro::Task<void> UnifiedProductionManager::followDeviceChanges(
    std::shared_ptr<devices::DeviceManager::ChangeStream> changes, platform::CancellationToken token)
{
    QPointer<UnifiedProductionManager> self(this);
    const auto stopOnCancel = token.onCancel([changes] { changes->finish(); });
    for (;;) {
        std::optional<devices::DeviceChangeNotification> notification = co_await changes->receive();
        if (!notification || !self || token.isCancelled())
            co_return;
        handleDeviceChange(*notification);
    }
}

void UnifiedProductionManager::handleDeviceChange(const devices::DeviceChangeNotification& notification)
{
    using Change = devices::DeviceChangeNotification;
    if (const auto* added = std::get_if<Change::Added>(&notification.changeType)) {
        log(QStringLiteral("Camera device added: ") + QString::fromStdString(added->device.displayName));
    } else if (const auto* removed = std::get_if<Change::Removed>(&notification.changeType)) {
        log(QStringLiteral("Camera device removed: ") + QString::fromStdString(removed->deviceID));
        if (selectedProgramCameraID.get() == removed->deviceID) {
            selectedProgramCameraID = std::nullopt;
            programCurrentTexture = nullptr;
            if (programProcessingTask_)
                programProcessingTask_->cancel();
            platform::MainThread::post(this, [this] { setProgramActive(false); });
        }
        if (selectedPreviewCameraID.get() == removed->deviceID) {
            selectedPreviewCameraID = std::nullopt;
            previewCurrentTexture = nullptr;
            // At once, so a picture of the removed camera still in flight is never published.
            if (previewProcessingTask_)
                previewProcessingTask_->cancel();
        }
    } else {
        const auto& changed = std::get<Change::ConfigurationChanged>(notification.changeType);
        log(QStringLiteral("Camera device configuration changed: ")
            + QString::fromStdString(changed.device.displayName));
    }
    objectWillChange.emit();
}

void UnifiedProductionManager::ensureProgramRunning()
{
    programCameraError = std::nullopt;
    const std::optional<std::string> cameraID = selectedProgramCameraID.get();
    if (!cameraID) {
        // A loop without a camera would keep capturing a camera nobody shows.
        if (programProcessingTask_)
            programProcessingTask_->cancel();
        setProgramActive(false);
        return;
    }
    setProgramActive(true);
    platform::CancellationSource cancellation;
    programProcessingTask_.emplace(cancellation, runCameraLoop(*cameraID, true, cancellation.token()));
    startProgramAudioProcessing();
}

void UnifiedProductionManager::ensurePreviewRunning()
{
    const std::optional<std::string> cameraID = selectedPreviewCameraID.get();
    if (!cameraID) {
        if (previewProcessingTask_)
            previewProcessingTask_->cancel();
        return;
    }
    platform::CancellationSource cancellation;
    previewProcessingTask_.emplace(cancellation, runCameraLoop(*cameraID, false, cancellation.token()));
}

void UnifiedProductionManager::setProgramActive(bool active)
{
    if (isProgramActive.get() == active)
        return;
    isProgramActive = active;
    systemLog().info(
        "🎥 PROGRAM ACTIVE STATE CHANGED: {}", platform::logPublic(active ? "ACTIVE" : "INACTIVE"));
}

void UnifiedProductionManager::offerRecording(const ContentSource& programSource)
{
    // Whatever the program bus shows can be recorded: a camera, with or without its loop, a clip, a
    // still or a stage camera.
    const bool available = !programSource.isNone();
    if (recordingService_ && recordingService_->isRecordActionAvailable.get() != available)
        recordingService_->updateAvailability(available);
}

QCoro::Task<void> UnifiedProductionManager::runCameraLoop(
    std::string cameraID, bool program, platform::CancellationToken token)
{
    QPointer<UnifiedProductionManager> self(this);
    const std::shared_ptr<devices::DeviceManager> deviceManager = deviceManager_;
    const std::shared_ptr<audio::FrameProcessor> frameProcessor = frameProcessor_;
    const QString key = program ? programStreamKey : previewStreamKey;
    if (token.isCancelled()) {
        reportCameraLoopFailure(program, "The camera loop was cancelled.", true);
        co_return;
    }

    // The frame stream opens while the session does, so a take waits for one of them only. It starts
    // with the bus chain as the take left it; a later replacement reaches it through
    // busEffectsDidChange(), queued behind this opening.
    auto streamOpening = frameProcessor->createFrameStream(key, busChain(program));
    auto opened = co_await deviceManager->createCameraCaptureSession(cameraID, std::nullopt, token);
    const audio::FrameProcessor::ResultStream results = co_await std::move(streamOpening);
    if (!self)
        co_return;
    if (!opened) {
        reportCameraLoopFailure(
            program, opened.error().localizedDescription(), opened.error().isCancellation());
        co_return;
    }
    // Held for exactly the life of the loop: releasing it stops this capture.
    const std::shared_ptr<devices::CameraCaptureSession> session = opened->session;
    const auto samples = opened->samples;
    if (token.isCancelled()) {
        reportCameraLoopFailure(program, "The camera loop was cancelled.", true);
        co_return;
    }

    const auto stopOnCancel = token.onCancel([samples, results] {
        samples->finish();
        results->finish();
    });
    // The pump ends when the camera's stream does; its end ends the publisher below.
    auto pump = [](QCoro::Task<PumpEnd> pumping,
                    audio::FrameProcessor::ResultStream results) -> QCoro::Task<PumpEnd> {
        PumpEnd end = co_await pumping;
        results->finish();
        co_return end;
    }(pumpFrames(frameProcessor, samples, key, !program, token), results);

    for (;;) {
        std::optional<audio::ProcessingResult> result = co_await results->receive();
        if (!result || !self || token.isCancelled())
            break;
        co_await commandCompletion(result->completion);
        if (!self || token.isCancelled())
            break;
        // The device first, so a reader of the new picture never pairs it with the previous camera.
        (program ? programPictureDeviceID_ : previewPictureDeviceID_) = cameraID;
        (program ? programCurrentTexture : previewCurrentTexture) = result->outputTexture;
        objectWillChange.emit();
    }
    samples->finish();
    const PumpEnd end = co_await pump;
    if (!self || token.isCancelled())
        co_return;
    reportCameraLoopFailure(program, end.failure.value_or("The camera stopped delivering pictures."), false);
}

void UnifiedProductionManager::reportCameraLoopFailure(
    bool program, const std::string& description, bool cancelled)
{
    if (!program) {
        log(QStringLiteral("Preview capture failed: ") + QString::fromStdString(description));
        return;
    }
    programCurrentTexture = nullptr;
    if (cancelled)
        return;
    log(QStringLiteral("Program capture failed: ") + QString::fromStdString(description));
    programCameraError = QStringLiteral("The program camera stopped: %1 Take it again to restart it.")
                             .arg(QString::fromStdString(description));
    setProgramActive(false);
}

void UnifiedProductionManager::startProgramAudioProcessing()
{
    platform::CancellationSource cancellation;
    programAudioTask_.emplace(cancellation,
        runProgramAudio(audioEngine_, *switcherEnvironment_.scheduler, *switcherEnvironment_.hostClock,
            programMicrophoneBlocks_, cancellation.token()));
}

QCoro::Task<void> UnifiedProductionManager::runProgramAudio(std::shared_ptr<audio::AudioEngine> audioEngine,
    platform::Scheduler& scheduler, const platform::HostClock& clock,
    std::shared_ptr<std::atomic<std::uint64_t>> microphoneBlocks, platform::CancellationToken token)
{
    auto capture = co_await audioEngine->startMicrophoneCapture();
    if (!capture) {
        co_await paceProgramAudio(std::move(audioEngine), scheduler, clock, token);
        co_return;
    }
    const audio::AudioEngine::ResultStream microphone = capture->results;
    const auto stopOnCancel = token.onCancel([microphone] { microphone->finish(); });
    // Joins "program" rather than reopening it, so a streamer reading it keeps its stream.
    if (!token.isCancelled())
        co_await audioEngine->joinAudioStream(programStreamKey);
    for (;;) {
        std::optional<audio::AudioProcessingResult> result = co_await microphone->receive();
        if (!result || token.isCancelled())
            break;
        if (!result->outputBuffer)
            continue;
        ++*microphoneBlocks;
        co_await audioEngine->submitAudioBuffer(*result->outputBuffer, programStreamKey, token);
    }
    co_await audioEngine->stopMicrophoneCapture(microphone);
}

QCoro::Task<void> UnifiedProductionManager::paceProgramAudio(std::shared_ptr<audio::AudioEngine> audioEngine,
    platform::Scheduler& scheduler, const platform::HostClock& clock, platform::CancellationToken token)
{
    constexpr std::int64_t blockNanoseconds
        = std::int64_t(audio::AudioEngine::bufferDuration * 1'000'000'000);
    constexpr int channels = audio::AudioEngine::targetChannelCount;
    const QByteArray silence(
        qsizetype(audio::AudioBlockMixer::blockFrameCount * channels * sizeof(float)), '\0');
    co_await audioEngine->joinAudioStream(programStreamKey);
    if (token.isCancelled())
        co_return;
    // Every block that came due since the last wake-up, so a late timer loses no time. Once cancelled
    // the clock is not read again: its owner may be gone.
    std::int64_t next = clock.nowNanoseconds();
    while (co_await platform::sleepFor(scheduler, std::chrono::nanoseconds(blockNanoseconds), token))
        for (; !token.isCancelled() && next + blockNanoseconds <= clock.nowNanoseconds();
             next += blockNanoseconds)
            co_await audioEngine->submitPCMData(silence, audio::AudioEngine::targetSampleRate, channels,
                programStreamKey, platform::MediaTime(next, 1'000'000'000), token);
}

QCoro::Task<void> UnifiedProductionManager::cleanup()
{
    QPointer<UnifiedProductionManager> self(this);
    co_await disconnectRecordingSink();
    if (!self)
        co_return;
    // All cancelled before any is awaited, so they stop together.
    for (auto* loop :
        {&deviceChangeTask_, &programProcessingTask_, &previewProcessingTask_, &programAudioTask_})
        if (*loop)
            (*loop)->cancel();
    std::vector<LoopTask> stopping;
    for (auto* loop :
        {&deviceChangeTask_, &programProcessingTask_, &previewProcessingTask_, &programAudioTask_}) {
        if (*loop)
            stopping.push_back(std::move(**loop));
        loop->reset();
    }
    for (LoopTask& loop : stopping)
        co_await loop.finished();
    if (!self)
        co_return;
    programCompositor_->stop();
    previewCompositor_->stop();
    programSources_->releaseMoviePlayers();
    previewSources_->releaseMoviePlayers();
    // With the compositors stopped nothing reads the stage's renders.
    programVirtualCamera_->idle();
    previewVirtualCamera_->idle();
    programCurrentTexture = nullptr;
    previewCurrentTexture = nullptr;
    objectWillChange.emit();
}

bool UnifiedProductionManager::releaseNextOwnPart()
{
    // Nothing the parts still to go publish reaches this manager any more.
    subscriptions_.clear();
    const auto release = [](auto& part) {
        if (!part)
            return false;
        part.reset();
        return true;
    };
    return release(streamingViewModel_) || release(programRecordingBridge_) || release(recordingTap_)
        || release(outputs_) || release(programCompositor_) || release(previewCompositor_)
        || release(previewSources_) || release(programSources_) || release(previewVirtualCamera_)
        || release(programVirtualCamera_) || release(virtualCameraRenders_) || release(switcher_)
        || release(layerStackManager_);
}

QCoro::Task<void> UnifiedProductionManager::endCameraCaptures()
{
    // All started before any is awaited, so the cameras stop together.
    const std::vector<std::shared_ptr<devices::CameraFeed>> feeds = cameraFeedManager_->activeFeeds.get();
    std::vector<QCoro::Task<void>> stops;
    for (const auto& feed : feeds)
        stops.push_back(feed->stopCapture());
    for (QCoro::Task<void>& stop : stops)
        co_await stop;
}

QCoro::Task<void> UnifiedProductionManager::connectRecordingSink(std::shared_ptr<RecordingSink> sink)
{
    QPointer<UnifiedProductionManager> self(this);
    co_await disconnectRecordingSink();
    if (!self || !sink)
        co_return;
    systemLog().info("🎬 Connecting recording sink...");
    if (!programRecordingBridge_)
        programRecordingBridge_ = sink->makeRecordingBridge();
    const PreviewProgramManager& switcher = previewProgramManager();
    platform::console("🎬 UnifiedProductionManager: ====== CONNECTING RECORDING SINK ======");
    platform::console("🎬 UnifiedProductionManager: Current program state:");
    platform::console(QStringLiteral("🎬   - isProgramActive: ") + flagText(isProgramActive.get()));
    platform::console(QStringLiteral("🎬   - selectedProgramCameraID: ")
        + (selectedProgramCameraID.get() ? QString::fromStdString(*selectedProgramCameraID.get())
                                         : QStringLiteral("NONE")));
    platform::console(QStringLiteral("🎬   - Program source: ") + switcher.programSourceDisplayName());
    platform::console(
        QStringLiteral("🎬   - Has program player: ") + flagText(bool(switcher.programPlayer.get())));
    platform::console(
        QStringLiteral("🎬   - Has program texture: ") + flagText(bool(switcher.programVideoTexture.get())));
    const std::uint64_t generation = recordingGeneration_;
    const ContentSource& source = switcher.programSource.get();
    const ContentSource::Kind kind = source.kind();
    // The program is recorded as it is composited, whatever its source, so every kind has the pipeline.
    platform::console("🎬 UnifiedProductionManager: ====== STARTING DIRECT RECORDING PIPELINE ======");
    if (const auto* camera = source.asCamera(); camera && camera->feed)
        platform::console(QStringLiteral("🎬 UnifiedProductionManager: Recording from CAMERA: ")
            + QString::fromStdString(camera->feed->deviceInfo.displayName));
    else if (kind == ContentSource::Kind::none)
        platform::console("🎬 UnifiedProductionManager: ERROR - No program source active");
    else if (kind != ContentSource::Kind::media)
        platform::console(QStringLiteral("🎬 UnifiedProductionManager: Recording from VIRTUAL CAMERA: ")
            + switcher.programSourceDisplayName());
    noteMediaSegmentStart();
    // Recorded as it plays too; only the copy of the file's played range waits for the stop.
    if (kind == ContentSource::Kind::media)
        platform::console("🎬 UnifiedProductionManager: Media program - deferring export to stop()");
    sink->setSourceMode(
        kind == ContentSource::Kind::media ? RecordingSourceMode::filePlayback : RecordingSourceMode::live);
    // The tap calls the sink on its own thread; the sink is the caller's and outlives the tap.
    ProgramMediaTap::Handlers handlers {[sink](const CompositedFrame& frame) { sink->appendVideo(frame); },
        [sink](const audio::AudioSampleBuffer& buffer) { sink->appendAudio(buffer); }};
    std::unique_ptr<ProgramMediaTap> tap = co_await ProgramMediaTap::open(
        *programCompositor_, audioEngine_, programStreamKey, std::move(handlers));
    // A disconnection or another connection meanwhile wins; this tap is released here.
    if (!self || generation != recordingGeneration_)
        co_return;
    recordingTap_ = std::move(tap);
    platform::console("🎬 UnifiedProductionManager: ====== DIRECT RECORDING PIPELINE STARTED ======");
    systemLog().info("🎬 Recording sink connected");
    platform::console("🎬 UnifiedProductionManager: ====== RECORDING SINK CONNECTION COMPLETED ======");
}

void UnifiedProductionManager::noteMediaSegmentStart()
{
    mediaSegment_.reset();
    const auto* media = previewProgramManager().programSource->asMedia();
    const effects::SharedEffectChain programChain = busChain(true);
    if (!media || !media->player || !layerStackManager_->layers->empty()
        || (programChain && !programChain->effects->empty()))
        return;
    mediaSegment_ = MediaSegmentStart {media->player, QString::fromStdString(media->player->path()),
        media->player->currentTime().seconds(), media->player->hostClock().nowNanoseconds(),
        programMicrophoneBlocks_->load(), !previewProgramManager().isProgramPlaying.get()};
    platform::console(QStringLiteral("🎬 UnifiedProductionManager: Media segment capture BEGIN at itemTime=%1")
                          .arg(mediaSegment_->startSeconds));
}

std::optional<RecordedMediaSegment> UnifiedProductionManager::takeMediaSegment()
{
    const std::optional<MediaSegmentStart> noted = std::exchange(mediaSegment_, std::nullopt);
    const std::shared_ptr<platform::MediaPlayer> player = noted ? noted->player.lock() : nullptr;
    if (!player) {
        platform::console("🎬 UnifiedProductionManager: No media segment to export");
        return std::nullopt;
    }
    const PreviewProgramManager& switcher = previewProgramManager();
    const double end = player->currentTime().seconds();
    const double played = end - noted->startSeconds;
    const double recorded = double(player->hostClock().nowNanoseconds() - noted->startHostNanoseconds) / 1e9;
    // A pause, a seek or a loop shows as played time that is not the time recorded.
    constexpr double straightThroughToleranceSeconds = 0.3;
    if (!(end > noted->startSeconds)) {
        platform::console("🎬 UnifiedProductionManager: Media segment export skipped (end <= start)");
        return std::nullopt;
    }
    if (noted->spoiled || programMicrophoneBlocks_->load() != noted->microphoneBlocksAtStart
        || switcher.programMuted.get() || switcher.programVolume.get() != 1.0f
        || std::abs(played - recorded) > straightThroughToleranceSeconds) {
        platform::console("🎬 UnifiedProductionManager: Media segment export skipped (the recording holds "
                          "more than the file)");
        return std::nullopt;
    }
    platform::console(
        QStringLiteral("🎬 UnifiedProductionManager: Exporting media segment start=%1s end=%2s dur=%3s")
            .arg(noted->startSeconds)
            .arg(end)
            .arg(played));
    return RecordedMediaSegment {noted->path, noted->startSeconds, end};
}

QCoro::Task<void> UnifiedProductionManager::disconnectRecordingSink()
{
    systemLog().info("🎬 Disconnecting recording sink...");
    platform::console("🎬 UnifiedProductionManager: ====== STOPPING DIRECT RECORDING PIPELINE ======");
    ++recordingGeneration_;
    // Releasing the tap waits for its last call into the sink.
    recordingTap_.reset();
    platform::console("🎬 UnifiedProductionManager: ====== DIRECT RECORDING PIPELINE STOPPED ======");
    if (programRecordingBridge_)
        programRecordingBridge_->stop();
    systemLog().info("🎬 Recording sink disconnected");
    co_return;
}

} // namespace tessaroy::production
