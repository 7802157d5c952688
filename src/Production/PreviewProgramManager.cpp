#include "Production/PreviewProgramManager.h"

#include "Production/FunnelEventSink.h"
#include "Production/LayerStackManager.h"

#include "Audio/FrameProcessor.h"
#include "Devices/CameraFeed.h"
#include "Devices/CameraFeedManager.h"
#include "Effects/EffectManager.h"
#include "Platform/Log/Console.h"
#include "Platform/Media/MediaDurationProbe.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemHostClock.h"
#include "Video/AVPlayerMetalPlayback.h"
#include "Video/EffectRunner.h"
#include "Video/PlayerAudioTap.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace tessaroy::production {

namespace {

std::chrono::nanoseconds toDuration(double seconds)
{
    return std::chrono::nanoseconds(std::int64_t(std::llround(seconds * 1e9)));
}

std::string localPath(const QUrl& url)
{
    return url.toLocalFile().toStdString();
}

QString errorText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// One bus: references to its published fields, and its private pipeline state.
struct PreviewProgramManager::Bus {
    Bus(PreviewProgramManager& manager, OutputType output)
        : output(output)
        , tag(output == OutputType::preview ? "[PVW]" : "[PGM]")
        , source(pick(manager.previewSource, manager.programSource))
        , player(pick(manager.previewPlayer, manager.programPlayer))
        , audioTap(pick(manager.previewAudioTap, manager.programAudioTap))
        , isPlaying(pick(manager.isPreviewPlaying, manager.isProgramPlaying))
        , currentTime(pick(manager.previewCurrentTime, manager.programCurrentTime))
        , duration(pick(manager.previewDuration, manager.programDuration))
        , loopEnabled(pick(manager.previewLoopEnabled, manager.programLoopEnabled))
        , muted(pick(manager.previewMuted, manager.programMuted))
        , rate(pick(manager.previewRate, manager.programRate))
        , volume(pick(manager.previewVolume, manager.programVolume))
        , image(pick(manager.previewImage, manager.programImage))
        , videoTexture(pick(manager.previewVideoTexture, manager.programVideoTexture))
        , fps(pick(manager.previewFPS, manager.programFPS))
        , aspect(pick(manager.previewAspect, manager.programAspect))
        , mediaError(pick(manager.previewMediaError, manager.programMediaError))
    {
    }

    template<class T>
    T& pick(T& preview, T& program) const
    {
        return output == OutputType::preview ? preview : program;
    }
    bool isPreview() const { return output == OutputType::preview; }
    // "preview" / "program", for log lines.
    const char* name() const { return isPreview() ? "preview" : "program"; }

    const OutputType output;
    const char* const tag;
    platform::Published<ContentSource>& source;
    platform::Published<SharedPlayer>& player;
    platform::Published<SharedAudioTap>& audioTap;
    platform::Published<bool>& isPlaying;
    platform::Published<double>& currentTime;
    platform::Published<double>& duration;
    platform::Published<bool>& loopEnabled;
    platform::Published<bool>& muted;
    platform::Published<float>& rate;
    platform::Published<float>& volume;
    platform::Published<QImage>& image;
    platform::Published<platform::SharedTexture>& videoTexture;
    platform::Published<double>& fps;
    platform::Published<double>& aspect;
    platform::Published<std::optional<QString>>& mediaError;

    std::shared_ptr<video::EffectRunner> effectRunner;
    std::shared_ptr<video::AVPlayerMetalPlayback> playback;
    // Where the playback's callbacks report; shared with them, read and moved on the main thread.
    std::shared_ptr<PlaybackBinding> playbackBinding;
    std::unique_ptr<platform::PlayerTimeObserver> timeObserver;
    std::vector<EndOfItemObserver> notificationTokens;
    std::vector<platform::Subscription> statusObservations;
    std::optional<QUrl> securityScopedURL;
    BusTimeFilter timeFilter;
    // Moves on with every load, clear and take; a result carrying an older one is stale.
    std::uint64_t generation = 0;
    // Which duration probe may still write this bus's duration; moves with the take.
    std::uint64_t durationProbe = 0;
};

PreviewProgramManager::PreviewProgramManager(devices::CameraFeedManager& cameraFeedManager,
    BusCameraRouting& production, effects::EffectManager& effectManager,
    audio::FrameProcessor& frameProcessor, audio::AudioEngine& audioEngine,
    PreviewProgramEnvironment environment)
    : cameraFeedManager_(cameraFeedManager)
    , production_(production)
    , effectManager_(effectManager)
    , frameProcessor_(frameProcessor)
    , audioEngine_(audioEngine)
    , scheduler_(environment.scheduler ? *environment.scheduler : platform::QtScheduler::shared())
    , hostClock_(environment.hostClock ? *environment.hostClock : platform::SystemHostClock::shared())
    , notificationCenter_(environment.notificationCenter ? *environment.notificationCenter
                                                         : platform::NotificationCenter::shared())
    , telemetry_(environment.telemetry)
    , playbackEnvironment_(environment.playback)
    , preview_(std::make_unique<Bus>(*this, OutputType::preview))
    , program_(std::make_unique<Bus>(*this, OutputType::program))
{
    if (!playbackEnvironment_.scheduler)
        playbackEnvironment_.scheduler = &scheduler_;
    preview_->effectRunner = std::make_shared<video::EffectRunner>(
        effectManager_.metalDevice(), effectManager_.getPreviewEffectChain());
    program_->effectRunner = std::make_shared<video::EffectRunner>(
        effectManager_.metalDevice(), effectManager_.getProgramEffectChain());
    aiEngineer = std::move(environment.aiEngineer);
    setupAIEngineer();
}

PreviewProgramManager::~PreviewProgramManager()
{
    // Deferred work and playback callbacks still on their way find the switcher gone.
    lifetime_.reset();
    aiEngineerSwitchObserver_.cancel();
    transitionTimer_.cancel();
    for (Bus* each : {preview_.get(), program_.get()}) {
        each->timeObserver.reset();
        each->notificationTokens.clear();
        each->statusObservations.clear();
    }
    stopPreviewMediaPipeline();
    dropPlayback(*program_);
    platform::console("🧹 PreviewProgramManager deinit");
}

// MARK: - Deferral and telemetry

void PreviewProgramManager::later(std::function<void()> work)
{
    platform::MainThread::post([alive = std::weak_ptr<QObject>(lifetime_), work = std::move(work)] {
        if (alive.lock())
            work();
    });
}

void PreviewProgramManager::sendFunnelEvent(const QString& eventName, QMap<QString, QString> metadata)
{
    if (!telemetry_)
        return;
    later(
        [this, eventName, metadata = std::move(metadata)] { telemetry_->track(eventName, metadata, true); });
}

QMap<QString, QString> PreviewProgramManager::sourceTelemetryMetadata(const ContentSource& source)
{
    QMap<QString, QString> metadata;
    switch (source.kind()) {
    case ContentSource::Kind::camera:
        metadata.insert(QStringLiteral("source_type"), QStringLiteral("camera"));
        break;
    case ContentSource::Kind::media:
        metadata.insert(QStringLiteral("source_type"), QStringLiteral("media"));
        metadata.insert(QStringLiteral("media_type"), media::rawValue(source.asMedia()->file.fileType));
        break;
    case ContentSource::Kind::virtualCamera:
        metadata.insert(QStringLiteral("source_type"), QStringLiteral("virtual"));
        break;
    case ContentSource::Kind::none:
        break;
    }
    return metadata;
}

// MARK: - Loading

void PreviewProgramManager::loadToProgram(const ContentSource& source)
{
    platform::console(QStringLiteral("📺 Loading to program: ") + source.displayName());
    if (!source.isNone()) {
        const bool isSwitch = source.representsProgramSwitch(programSource.get());
        sendFunnelEvent(QStringLiteral("first_input_added"), sourceTelemetryMetadata(source));
        if (isSwitch)
            sendFunnelEvent(QStringLiteral("first_switch_completed"), sourceTelemetryMetadata(source));
    }
    Bus& bus = *program_;
    stopProgram();
    removePlayerNotifications(bus);
    removeKVO(bus);
    const std::uint64_t generation = ++bus.generation;
    const auto* mediaSource = source.asMedia();
    const bool playsMedia = mediaSource && mediaSource->file.fileType != media::MediaFileType::image;
    // Nothing of a video that was playing may keep reaching program under another source.
    if (!playsMedia)
        dropPlayback(bus);
    switch (source.kind()) {
    case ContentSource::Kind::camera:
    case ContentSource::Kind::virtualCamera:
        programSource = source;
        later([this] { objectWillChange.emit(); });
        break;
    case ContentSource::Kind::media:
        if (!playsMedia)
            loadImage(bus, mediaSource->file);
        else
            later([this, file = mediaSource->file, generation] { loadMedia(*program_, file, generation); });
        break;
    case ContentSource::Kind::none:
        clearBus(bus);
        break;
    }
}

void PreviewProgramManager::loadToPreview(const ContentSource& source)
{
    if (!studioModeEnabled.get()) {
        loadToProgram(source);
        return;
    }
    if (!source.isNone())
        sendFunnelEvent(QStringLiteral("first_input_added"), sourceTelemetryMetadata(source));
    platform::console(
        QStringLiteral("🎬 PreviewProgramManager.loadToPreview() called with: ") + source.displayName());
    platform::console(QStringLiteral("🎬 Source type: ") + source.description());
    Bus& bus = *preview_;
    stopPreview();
    removePlayerNotifications(bus);
    removeKVO(bus);
    const std::uint64_t generation = ++bus.generation;
    switch (source.kind()) {
    case ContentSource::Kind::camera: {
        const auto device = source.asCamera()->feed->device();
        platform::console("🎬 PreviewProgramManager: Loading camera feed to preview: " + device.displayName);
        production_.setSelectedPreviewCameraID(device.deviceID);
        previewSource = source;
        later([this] { objectWillChange.emit(); });
        platform::console("🎬 PreviewProgramManager: Preview source set to camera");
        break;
    }
    case ContentSource::Kind::media: {
        const media::MediaFile& file = source.asMedia()->file;
        production_.setSelectedPreviewCameraID(std::nullopt);
        platform::console(
            QStringLiteral("🎬 PreviewProgramManager: Loading media file to preview: ") + file.name);
        platform::console(
            QStringLiteral("🎬 PreviewProgramManager: File type is: ") + media::rawValue(file.fileType));
        previewSource = ContentSource::media(file);
        if (file.fileType == media::MediaFileType::image)
            loadImage(bus, file);
        else
            later([this, file, generation] { loadMedia(*preview_, file, generation); });
        break;
    }
    case ContentSource::Kind::virtualCamera:
        production_.setSelectedPreviewCameraID(std::nullopt);
        previewSource = source;
        break;
    case ContentSource::Kind::none:
        clearBus(bus);
        break;
    }
    platform::console(
        QStringLiteral("🎬 PreviewProgramManager: loadToPreview completed. Current preview source: ")
        + previewSourceDisplayName());
}

void PreviewProgramManager::stopPreview()
{
    stopBus(*preview_);
}

void PreviewProgramManager::stopProgram()
{
    stopBus(*program_);
}

void PreviewProgramManager::stopBus(Bus& bus)
{
    const SharedPlayer player = bus.player.get();
    if (bus.source->asMedia() && player) {
        player->pause();
        player->seek(platform::MediaTime::zero());
        bus.isPlaying = false;
        bus.currentTime = 0.0;
    }
    bus.timeFilter.reset();
    removeTimeObserver(bus);
    if (bus.isPreview())
        stopPreviewMediaPipeline();
}

void PreviewProgramManager::clearBus(Bus& bus)
{
    ++bus.generation;
    bus.videoTexture = nullptr;
    if (!bus.isPreview())
        programAudioPlayer_.reset();
    bus.securityScopedURL.reset();
    bus.source = ContentSource::none();
    bus.player = nullptr;
    bus.image = QImage();
    bus.isPlaying = false;
    bus.currentTime = 0.0;
    bus.duration = 0.0;
    bus.audioTap = nullptr;
    bus.mediaError = std::nullopt;
    bus.timeFilter.reset();
    removeTimeObserver(bus);
    if (bus.isPreview()) {
        stopPreviewMediaPipeline();
    } else {
        dropPlayback(bus);
        programItemVideoOutput = nullptr;
    }
}

void PreviewProgramManager::dropPlayback(Bus& bus)
{
    if (bus.playback)
        bus.playback->stop();
    bus.playback.reset();
    bus.playbackBinding.reset();
}

void PreviewProgramManager::setStudioModeEnabled(bool enabled)
{
    if (studioModeEnabled.get() == enabled)
        return;
    studioModeEnabled = enabled;
    if (!enabled) {
        stopPreview();
        clearBus(*preview_);
    }
    objectWillChange.emit();
}

void PreviewProgramManager::cleanup()
{
    endTransitionTimer();
    for (Bus* each : {preview_.get(), program_.get()}) {
        ++each->generation;
        removeTimeObserver(*each);
        removePlayerNotifications(*each);
        removeKVO(*each);
    }
    stopPreviewMediaPipeline();
    dropPlayback(*program_);
    preview_->securityScopedURL.reset();
    program_->securityScopedURL.reset();
    previewPlayer = nullptr;
    programPlayer = nullptr;
}

// MARK: - Media on a bus

bool PreviewProgramManager::openFile(Bus& bus, const media::MediaFile& file)
{
    if (bus.securityScopedURL && *bus.securityScopedURL != file.url)
        bus.securityScopedURL.reset();
    // Only local files are played.
    if (!file.url.isLocalFile()) {
        platform::console(QString::fromUtf8(bus.isPreview()
                                  ? "❌ Failed to start accessing security-scoped resource for: "
                                  : "❌ Failed to start accessing security-scoped resource for PROGRAM: ")
            + file.name);
        return false;
    }
    bus.securityScopedURL = file.url;
    bus.mediaError = std::nullopt;
    return true;
}

void PreviewProgramManager::startDurationProbe(Bus& bus, const media::MediaFile& file)
{
    static std::uint64_t probes = 0;
    const std::uint64_t probe = ++probes;
    bus.durationProbe = probe;
    auto run = [](PreviewProgramManager* self, std::weak_ptr<QObject> alive, std::string path,
                   std::uint64_t probe) -> QCoro::Task<void> {
        const auto duration = co_await platform::MediaDurationProbe::load(std::move(path));
        if (!alive.lock())
            co_return;
        // The bus that holds the probed file now: a take carries the probe to program.
        Bus* target = nullptr;
        for (Bus* each : {self->preview_.get(), self->program_.get()}) {
            if (each->durationProbe == probe)
                target = each;
        }
        if (!target)
            co_return;
        if (!duration) {
            platform::console(QString::fromUtf8(target->isPreview() ? "Failed to load PREVIEW duration: "
                                                                    : "Failed to load PROGRAM duration: ")
                + errorText(platform::mediaErrorText(duration.error())));
            co_return;
        }
        const double seconds = duration->isNumeric() ? duration->seconds() : 0.0;
        target->duration = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    };
    run(this, lifetime_, localPath(file.url), probe);
}

void PreviewProgramManager::loadMedia(Bus& bus, const media::MediaFile& file, std::uint64_t generation)
{
    // A newer load, a clear or a take reached the bus before this load had its turn.
    if (bus.generation != generation)
        return;
    platform::console(QString::fromUtf8(
        bus.isPreview() ? "🎬 [PVW] Preparing media pipeline..." : "📺 [PGM] Preparing media pipeline..."));
    if (bus.isPreview()) {
        stopPreviewMediaPipeline();
    } else {
        dropPlayback(bus);
        bus.videoTexture = nullptr;
    }
    bus.timeFilter.reset();
    bus.timeObserver.reset();
    if (!openFile(bus, file))
        return;
    startDurationProbe(bus, file);
    if (bus.isPreview()) {
        runPreviewPipeline(file, generation);
        return;
    }
    if (file.fileType == media::MediaFileType::audio) {
        // An audio file plays without pictures, and waits for the operator's play.
        auto player = std::make_shared<platform::MediaPlayer>(
            localPath(file.url), platform::MediaPlayer::Tracks::audioOnly, hostClock_);
        programAudioPlayer_ = player;
        programPlayer = player;
        programSource = ContentSource::media(file, player);
        programAudioTap = std::make_shared<video::PlayerAudioTap>(player);
        setupPlayerNotifications(player, bus);
        observeStatus(bus, player, generation, false);
        attachTimeObserver(bus, player);
        isProgramPlaying = false;
        return;
    }
    auto player = std::make_shared<platform::MediaPlayer>(localPath(file.url), hostClock_);
    programItemVideoOutput = player->videoOutput();
    programAudioTap = std::make_shared<video::PlayerAudioTap>(player);
    buildMediaPipeline(bus, file, player);
    if (bus.playback)
        later([this] { objectWillChange.emit(); });
    startPlaybackLater(bus, player, generation);
    observeStatus(bus, player, generation, true);
    programSource = ContentSource::media(file, player);
    programPlayer = player;
    refreshEffectPipeline(bus);
    attachTimeObserver(bus, player);
}

QCoro::Task<void> PreviewProgramManager::runPreviewPipeline(media::MediaFile file, std::uint64_t generation)
{
    const std::weak_ptr<QObject> alive = lifetime_;
    previewProcessingPending_ = true;
    co_await frameProcessor_.createFrameStream(previewMediaStreamID, effectManager_.getPreviewEffectChain());
    if (!alive.lock())
        co_return;
    // A later load, clear or take replaced this one while the stream opened.
    if (preview_->generation != generation) {
        platform::console("🎬 Preview media processing cancelled");
        co_return;
    }
    previewProcessingPending_ = false;
    Bus& bus = *preview_;
    auto player = std::make_shared<platform::MediaPlayer>(localPath(file.url), hostClock_);
    previewSource = ContentSource::media(file, player);
    previewPlayer = player;
    buildMediaPipeline(bus, file, player);
    if (!bus.playback)
        co_return;
    applyRateAndVolume(bus, *player);
    isPreviewPlaying = true;
    attachTimeObserver(bus, player);
    observeStatus(bus, player, generation, true);
}

void PreviewProgramManager::buildMediaPipeline(Bus& bus, const media::MediaFile& file, SharedPlayer player)
{
    setupPlayerNotifications(player, bus);
    auto playback = video::AVPlayerMetalPlayback::make(
        player, player->videoOutput(), effectManager_.metalDevice(), playbackEnvironment_);
    if (!playback)
        return;
    bus.playback = playback;
    playback->setEffectRunner(bus.effectRunner);
    playback->setToneMapEnabled(hdrToneMapEnabled.get());
    playback->setTargetFPS(targetFPS.get());
    bus.playbackBinding = std::make_shared<PlaybackBinding>(PlaybackBinding {
        bus.output, bus.isPreview() ? previewMediaStreamID : ContentSource::media(file, player).id()});
    installPlaybackCallbacks(*playback, bus.playbackBinding);
    playback->start();
}

void PreviewProgramManager::installPlaybackCallbacks(
    video::AVPlayerMetalPlayback& playback, std::shared_ptr<PlaybackBinding> binding)
{
    // These run on the playback's queue or a command queue's thread. They touch nothing there but the
    // director flag: the work hops to the main thread, which reads the binding a take may have moved.
    const std::weak_ptr<QObject> alive = lifetime_;
    auto onMain = [alive](std::function<void()> work) {
        platform::MainThread::post([alive, work = std::move(work)] {
            if (alive.lock())
                work();
        });
    };
    playback.onSizeChange = [this, onMain, binding](int width, int height) {
        onMain([this, binding, width, height] {
            if (height > 0)
                busFor(binding->output).aspect = double(width) / double(height);
        });
    };
    playback.onFPSUpdate = [this, onMain, binding](double fps) {
        onMain([this, binding, fps] { busFor(binding->output).fps = fps; });
    };
    playback.onWatchdog = [this, onMain, binding] {
        onMain([this, binding] {
            if (auto& current = busFor(binding->output).playback)
                current->captureNextFrame();
        });
    };
    playback.onFrameForCV = [this, onMain, binding, feed = aiEngineerFeedEnabled_](
                                const platform::SharedPixelBuffer& pixelBuffer, platform::MediaTime itemTime,
                                std::uint64_t hostTime) {
        if (!feed->load())
            return;
        onMain([this, binding, pixelBuffer, itemTime, hostTime] {
            feedFrameToAIEngineer(binding->directorSourceID, pixelBuffer, itemTime, hostTime);
        });
    };
}

void PreviewProgramManager::startPlaybackLater(Bus& bus, SharedPlayer player, std::uint64_t generation)
{
    later([this, output = bus.output, player, generation] {
        Bus& current = busFor(output);
        if (current.generation != generation || current.player.get() != player
            || player->status() == platform::MediaPlayerStatus::failed)
            return;
        applyRateAndVolume(current, *player);
        current.isPlaying = true;
    });
}

void PreviewProgramManager::observeStatus(
    Bus& bus, const SharedPlayer& player, std::uint64_t generation, bool playsWhenReady)
{
    const std::weak_ptr<platform::MediaPlayer> weakPlayer = player;
    auto report = [this, output = bus.output, weakPlayer, generation, playsWhenReady](
                      platform::MediaPlayerStatus status) {
        later([this, output, weakPlayer, generation, status, playsWhenReady] {
            Bus& current = busFor(output);
            const auto player = weakPlayer.lock();
            if (current.generation != generation || !player || current.player.get() != player)
                return;
            if (status == platform::MediaPlayerStatus::failed) {
                const QString text = player->error() ? errorText(platform::mediaErrorText(*player->error()))
                                                     : QStringLiteral("The media file could not be played.");
                platform::console(
                    QStringLiteral("❌ %1 %2: %3")
                        .arg(QString::fromUtf8(current.tag), current.source->displayName(), text));
                current.mediaError = text;
                current.isPlaying = false;
                return;
            }
            if (status != platform::MediaPlayerStatus::readyToPlay || !playsWhenReady)
                return;
            current.isPlaying = true;
            applyRateAndVolume(current, *player);
        });
    };
    bus.statusObservations.push_back(player->statusChanged.connect(report));
    if (player->status() != platform::MediaPlayerStatus::unknown)
        report(player->status());
}

void PreviewProgramManager::stopPreviewMediaPipeline()
{
    if (previewProcessingPending_) {
        platform::console("🛑 [PVW] previewProcessingTask cancelled");
        previewProcessingPending_ = false;
    }
    // Sent at once, so it reaches the frame processor before the stream a later load opens.
    frameProcessor_.stopFrameStream(previewMediaStreamID);
    Bus& bus = *preview_;
    if (bus.playback && bus.playback != program_->playback)
        bus.playback->stop();
    bus.playback.reset();
    bus.playbackBinding.reset();
}

void PreviewProgramManager::loadImage(Bus& bus, const media::MediaFile& file)
{
    bus.timeObserver.reset();
    bus.player = nullptr;
    bus.securityScopedURL.reset();
    if (!file.url.isLocalFile())
        return;
    bus.securityScopedURL = file.url;
    later([this, output = bus.output, file, generation = bus.generation] {
        Bus& current = busFor(output);
        // A later load of the bus wins: this one publishes nothing and keeps only its own access.
        if (current.generation != generation)
            return;
        QFile reader(file.url.toLocalFile());
        if (!reader.open(QIODevice::ReadOnly)) {
            platform::console(QStringLiteral("❌ Failed to load image data: ") + reader.errorString());
        } else if (const QImage image = QImage::fromData(reader.readAll()); !image.isNull()) {
            current.image = image;
            if (image.height() > 0)
                current.aspect = double(image.width()) / double(image.height());
            current.source = ContentSource::media(file);
            current.duration = 0.0;
            current.currentTime = 0.0;
            current.isPlaying = false;
            objectWillChange.emit();
        }
        current.securityScopedURL.reset();
    });
}

// MARK: - Observers

void PreviewProgramManager::setupPlayerNotifications(const SharedPlayer& player, Bus& bus)
{
    const std::uint64_t token = ++nextEndOfItemToken_;
    auto subscription = player->playedToEnd.connect(
        [this, token, weakPlayer = std::weak_ptr<platform::MediaPlayer>(player)] {
            handleEndOfItem(token, weakPlayer);
        });
    bus.notificationTokens.push_back(EndOfItemObserver {token, std::move(subscription)});
}

void PreviewProgramManager::handleEndOfItem(
    std::uint64_t token, const std::weak_ptr<platform::MediaPlayer>& weakPlayer)
{
    const auto player = weakPlayer.lock();
    if (!player)
        return;
    // The observer acts on the bus that holds it now: a take hands it to program.
    for (Bus* each : {preview_.get(), program_.get()}) {
        const auto& tokens = each->notificationTokens;
        if (std::none_of(tokens.begin(), tokens.end(),
                [&](const EndOfItemObserver& entry) { return entry.token == token; }))
            continue;
        if (each->loopEnabled.get()) {
            // The restart keeps the bus rate, and the published time follows it back to the start.
            player->seek(platform::MediaTime::zero());
            player->setRate(each->rate.get());
            each->timeFilter.restartFromZero();
            each->currentTime = 0.0;
        } else {
            each->isPlaying = false;
        }
        return;
    }
}

void PreviewProgramManager::removePlayerNotifications(Bus& bus)
{
    bus.notificationTokens.clear();
}

void PreviewProgramManager::removeKVO(Bus& bus)
{
    bus.statusObservations.clear();
}

void PreviewProgramManager::attachTimeObserver(Bus& bus, const SharedPlayer& player)
{
    removeTimeObserver(bus);
    bus.timeObserver = std::make_unique<platform::PlayerTimeObserver>(player,
        toDuration(timeObserverIntervalSeconds), scheduler_,
        [this, output = bus.output, alive = std::weak_ptr<QObject>(lifetime_)](platform::MediaTime time) {
            if (!alive.lock())
                return;
            const std::uint64_t generation = busFor(output).generation;
            later([this, output, generation, seconds = time.seconds()] {
                if (busFor(output).generation == generation)
                    updateTime(busFor(output), seconds);
            });
        });
}

void PreviewProgramManager::removeTimeObserver(Bus& bus)
{
    if (!bus.timeObserver)
        return;
    platform::console(
        bus.isPreview() ? "🧹 Removing preview time observer" : "🧹 Removing program time observer");
    bus.timeObserver.reset();
}

void PreviewProgramManager::updateTime(Bus& bus, double seconds)
{
    if (bus.timeFilter.accept(seconds, hostClock_.nowSeconds(), bus.isPlaying.get()))
        bus.currentTime = seconds;
}

// MARK: - Take and transition

void PreviewProgramManager::take()
{
    platform::console("✂️ TAKE: Moving preview to program");
    // A TAKE during AUTO cuts at once.
    if (isTransitioning.get())
        endTransition();
    Bus& preview = *preview_;
    Bus& program = *program_;
    if (preview.source->isNone())
        return;
    const ContentSource taken = preview.source.get();
    if (taken.representsProgramSwitch(program.source.get()))
        sendFunnelEvent(QStringLiteral("first_switch_completed"), sourceTelemetryMetadata(taken));
    if (const auto* camera = taken.asCamera())
        switchProgramCamera(camera->feed);

    program.securityScopedURL.reset();
    program.timeObserver.reset();
    if (program.playback && program.playback != preview.playback)
        program.playback->stop();
    removePlayerNotifications(program);
    program.notificationTokens = std::move(preview.notificationTokens);
    preview.notificationTokens.clear();

    program.source = taken;
    program.player = preview.player.get();
    program.playback = preview.playback;
    program.audioTap = preview.audioTap.get();
    program.image = preview.image.get();
    program.duration = preview.duration.get();
    program.currentTime = preview.currentTime.get();
    program.isPlaying = preview.isPlaying.get();
    program.aspect = preview.aspect.get();
    program.loopEnabled = preview.loopEnabled.get();
    program.muted = preview.muted.get();
    program.rate = preview.rate.get();
    program.volume = preview.volume.get();
    program.mediaError = preview.mediaError.get();
    program.securityScopedURL = preview.securityScopedURL;
    preview.securityScopedURL.reset();
    program.durationProbe = std::exchange(preview.durationProbe, 0);
    // Results still on their way for either bus's old content are stale from here on.
    ++program.generation;
    ++preview.generation;
    // The old program player's seek bookkeeping does not apply to the player taken over.
    program.timeFilter.reset();

    // The moved playback's pictures now report to program, and reach the director as the program source.
    program.playbackBinding = preview.playbackBinding;
    if (program.playbackBinding)
        *program.playbackBinding = PlaybackBinding {OutputType::program, taken.id()};
    if (program.playback)
        program.playback->setEffectRunner(program.effectRunner);
    effectManager_.copyPreviewEffectsToProgram(true);
    refreshEffectPipeline(program);
    preview.timeObserver.reset();
    if (const SharedPlayer player = program.player.get())
        attachTimeObserver(program, player);
    else
        removeTimeObserver(program);

    preview.source = ContentSource::none();
    preview.player = nullptr;
    preview.playback.reset();
    preview.playbackBinding.reset();
    preview.audioTap = nullptr;
    preview.image = QImage();
    preview.isPlaying = false;
    preview.currentTime = 0.0;
    preview.duration = 0.0;
    preview.mediaError = std::nullopt;
    preview.timeFilter.reset();
    stopPreviewMediaPipeline();
    if (layers_)
        layers_->take();
    crossfaderValue = 0.0;
    objectWillChange.emit();
    platform::console(QStringLiteral("✅ TAKE completed - programMetalTexture available: ")
        + boolText(programMetalTexture() != nullptr));
}

void PreviewProgramManager::transition(double durationSeconds)
{
    if (previewSource->isNone())
        return;
    endTransitionTimer();
    isTransitioning = true;
    transitionProgress = 0.0;
    transitionStartTime_ = hostClock_.nowSeconds();
    transitionTargetDuration_ = std::max(0.0, durationSeconds);
    transitionTimer_
        = scheduler_.scheduleRepeating(toDuration(transitionTickSeconds), [this] { transitionTick(); });
}

void PreviewProgramManager::autoTransition()
{
    transition(autoTransitionDurationSeconds.get());
}

void PreviewProgramManager::transitionTick()
{
    const double elapsed = hostClock_.nowSeconds() - transitionStartTime_;
    const double progress
        = transitionTargetDuration_ > 0 ? std::min(elapsed / transitionTargetDuration_, 1.0) : 1.0;
    transitionProgress = progress;
    crossfaderValue = progress;
    if (progress < 1.0)
        return;
    take();
    // A preview emptied meanwhile leaves nothing to take; the transition ends all the same.
    endTransition();
}

void PreviewProgramManager::endTransitionTimer()
{
    transitionTimer_.cancel();
}

void PreviewProgramManager::endTransition()
{
    endTransitionTimer();
    isTransitioning = false;
    transitionProgress = 0.0;
    crossfaderValue = 0.0;
}

// MARK: - Transport

bool PreviewProgramManager::acceptsTransport(const Bus& bus) const
{
    if (bus.isPreview() && !studioModeEnabled.get())
        return false;
    return bus.source->asMedia() && bus.player.get();
}

void PreviewProgramManager::applyRateAndVolume(const Bus& bus, platform::MediaPlayer& player) const
{
    player.setVolume(bus.muted.get() ? 0.0f : bus.volume.get());
    player.setRate(bus.rate.get());
}

void PreviewProgramManager::play(Bus& bus)
{
    if (!acceptsTransport(bus))
        return;
    applyRateAndVolume(bus, *bus.player.get());
    if (bus.playback)
        bus.playback->notifyPlaybackResumed();
    bus.isPlaying = true;
}

void PreviewProgramManager::pause(Bus& bus)
{
    if (!acceptsTransport(bus))
        return;
    bus.player.get()->pause();
    bus.isPlaying = false;
}

void PreviewProgramManager::seek(Bus& bus, double seconds)
{
    if (!acceptsTransport(bus))
        return;
    const SharedPlayer player = bus.player.get();
    const bool wasPlaying = player->rate() > 0 || bus.isPlaying.get();
    bus.timeFilter.beginSeek(seconds);
    bus.currentTime = seconds;
    const std::uint64_t generation = bus.generation;
    player->seek(platform::MediaTime::fromSeconds(seconds, 600),
        [this, alive = std::weak_ptr<QObject>(lifetime_), output = bus.output, generation,
            weakPlayer = std::weak_ptr<platform::MediaPlayer>(player), wasPlaying](bool finished) {
            if (!alive.lock())
                return;
            later([this, output, generation, weakPlayer, wasPlaying, finished] {
                Bus& current = busFor(output);
                const auto player = weakPlayer.lock();
                // A seek of a player that has left the bus restarts nothing.
                if (current.generation != generation || !player || current.player.get() != player)
                    return;
                current.timeFilter.completeSeek(hostClock_.nowSeconds());
                if (current.playback)
                    current.playback->notifyPlaybackResumed();
                if (finished && wasPlaying) {
                    applyRateAndVolume(current, *player);
                    current.isPlaying = true;
                }
            });
        });
}

void PreviewProgramManager::step(Bus& bus, double deltaSeconds)
{
    if (!acceptsTransport(bus))
        return;
    const double now = bus.player.get()->currentTime().seconds();
    seek(bus, std::max(0.0, now + deltaSeconds));
}

void PreviewProgramManager::playPreview()
{
    play(*preview_);
}

void PreviewProgramManager::pausePreview()
{
    pause(*preview_);
}

void PreviewProgramManager::seekPreview(double seconds)
{
    seek(*preview_, seconds);
}

void PreviewProgramManager::stepPreviewForward()
{
    step(*preview_, frameStepSeconds);
}

void PreviewProgramManager::stepPreviewBackward()
{
    step(*preview_, -frameStepSeconds);
}

void PreviewProgramManager::playProgram()
{
    play(*program_);
}

void PreviewProgramManager::pauseProgram()
{
    pause(*program_);
}

void PreviewProgramManager::seekProgram(double seconds)
{
    seek(*program_, seconds);
}

void PreviewProgramManager::stepProgramForward()
{
    step(*program_, frameStepSeconds);
}

void PreviewProgramManager::stepProgramBackward()
{
    step(*program_, -frameStepSeconds);
}

// MARK: - Director

void PreviewProgramManager::setupAIEngineer()
{
    aiEngineerSwitchObserver_
        = notificationCenter_.addObserver(platform::NotificationNames::aiEngineerSwitchRequest,
            [this](const platform::Notification& notification) {
                if (!aiEngineerEnabled.get())
                    return;
                const QVariant value = notification.userInfo.value(director::DirectorDecision::userInfoKey);
                if (!value.canConvert<director::DirectorDecision>())
                    return;
                handleAIEngineerSwitch(value.value<director::DirectorDecision>());
            });
}

void PreviewProgramManager::handleAIEngineerSwitch(const director::DirectorDecision& decision)
{
    platform::console(QStringLiteral("AI Engineer switching to: %1 (reason: %2)")
                          .arg(decision.toSourceID, director::rawValue(decision.reason)));
    for (const auto& feed : cameraFeedManager_.activeFeeds.get()) {
        const ContentSource source = ContentSource::camera(feed);
        if (source.id() != decision.toSourceID)
            continue;
        loadToProgram(source);
        switchProgramCamera(feed);
        return;
    }
    platform::console(
        QStringLiteral("AI Engineer: Source %1 not found in camera feeds").arg(decision.toSourceID));
}

void PreviewProgramManager::switchProgramCamera(const std::shared_ptr<devices::CameraFeed>& feed)
{
    later([this, deviceID = feed->device().deviceID] { production_.switchProgram(deviceID); });
}

QCoro::Task<void> PreviewProgramManager::setAIEngineerEnabled(bool enabled)
{
    const std::weak_ptr<QObject> alive = lifetime_;
    aiEngineerEnabled = enabled;
    aiEngineerFeedEnabled_->store(enabled);
    const auto engineer = aiEngineer.get();
    if (!engineer)
        co_return;
    if (enabled) {
        co_await engineer->start();
        if (!alive.lock())
            co_return;
        co_await registerSourcesWithAIEngineer();
    } else {
        co_await engineer->stop();
    }
}

QCoro::Task<void> PreviewProgramManager::toggleAIEngineer()
{
    co_await setAIEngineerEnabled(!aiEngineerEnabled.get());
}

QCoro::Task<void> PreviewProgramManager::registerSourcesWithAIEngineer()
{
    const std::weak_ptr<QObject> alive = lifetime_;
    const auto engineer = aiEngineer.get();
    if (!engineer)
        co_return;
    const auto feeds = cameraFeedManager_.activeFeeds.get();
    for (const auto& feed : feeds) {
        const QString sourceID = ContentSource::camera(feed).id();
        // Each camera is registered once, however often the director is turned on.
        if (registeredDirectorSources_.contains(sourceID))
            continue;
        registeredDirectorSources_.insert(sourceID);
        director::CameraConfig config;
        config.name = QString::fromStdString(feed->device().displayName);
        config.sourceID = sourceID;
        co_await engineer->addCamera(config);
        if (!alive.lock())
            co_return;
    }
    engineer->state.currentProgramSource = programSource->id();
}

QCoro::Task<void> PreviewProgramManager::feedFrameToAIEngineer(QString sourceID,
    platform::SharedPixelBuffer pixelBuffer, platform::MediaTime presentationTime, std::uint64_t hostTime)
{
    const auto engineer = aiEngineer.get();
    if (!aiEngineerEnabled.get() || !engineer)
        co_return;
    co_await engineer->publishFrame(sourceID, pixelBuffer, presentationTime, hostTime);
}

// MARK: - Effects and textures

effects::SharedEffectChain PreviewProgramManager::busChain(const Bus& bus) const
{
    return bus.isPreview() ? effectManager_.getPreviewEffectChain() : effectManager_.getProgramEffectChain();
}

effects::SharedEffectChain PreviewProgramManager::getPreviewEffectChain() const
{
    return busChain(*preview_);
}

effects::SharedEffectChain PreviewProgramManager::getProgramEffectChain() const
{
    return busChain(*program_);
}

void PreviewProgramManager::refreshEffectPipeline(Bus& bus)
{
    if (bus.effectRunner)
        bus.effectRunner->setChain(busChain(bus));
    if (bus.playback) {
        bus.playback->setEffectRunner(bus.effectRunner);
        bus.playback->captureNextFrame();
    }
    effectManager_.selectedChain = busChain(bus);
    objectWillChange.emit();
    production_.busEffectsDidChange();
}

void PreviewProgramManager::addEffectToPreview(const QString& effectName)
{
    effectManager_.addEffectToPreview(effectName);
    refreshEffectPipeline(*preview_);
}

void PreviewProgramManager::addEffectToProgram(const QString& effectName)
{
    effectManager_.addEffectToProgram(effectName);
    refreshEffectPipeline(*program_);
}

void PreviewProgramManager::addEffectToPreview(effects::SharedBaseVideoEffect effect)
{
    effectManager_.addEffectToPreview(std::move(effect));
    refreshEffectPipeline(*preview_);
}

void PreviewProgramManager::addEffectToProgram(effects::SharedBaseVideoEffect effect)
{
    effectManager_.addEffectToProgram(std::move(effect));
    refreshEffectPipeline(*program_);
}

void PreviewProgramManager::clearPreviewEffects()
{
    effectManager_.clearPreviewEffects();
    refreshEffectPipeline(*preview_);
}

void PreviewProgramManager::clearProgramEffects()
{
    effectManager_.clearProgramEffects();
    refreshEffectPipeline(*program_);
}

platform::SharedTexture PreviewProgramManager::previewMetalTexture() const
{
    return makeTextureSupplier(OutputType::preview)();
}

platform::SharedTexture PreviewProgramManager::programMetalTexture() const
{
    return makeTextureSupplier(OutputType::program)();
}

PreviewProgramManager::TextureSupplier PreviewProgramManager::makePreviewTextureSupplier() const
{
    return makeTextureSupplier(OutputType::preview);
}

PreviewProgramManager::TextureSupplier PreviewProgramManager::makeProgramTextureSupplier() const
{
    return makeTextureSupplier(OutputType::program);
}

PreviewProgramManager::TextureSupplier PreviewProgramManager::makeTextureSupplier(OutputType output) const
{
    return [this, output, alive = std::weak_ptr<QObject>(lifetime_)]() -> platform::SharedTexture {
        if (!alive.lock())
            return nullptr;
        const Bus& current = busFor(output);
        if (current.playback) {
            if (auto texture = current.playback->latestTexture())
                return texture;
        }
        return current.videoTexture.get();
    };
}

QImage PreviewProgramManager::processImageWithEffects(const QImage& image, OutputType output) const
{
    if (image.isNull())
        return {};
    const auto chain = busChain(busFor(output));
    if (!chain || chain->effects->empty())
        return image;
    auto texture = platform::Texture::fromImage(image);
    if (!texture) {
        platform::console(QStringLiteral("Error creating MTLTexture: ")
            + errorText(platform::gfxErrorText(texture.error())));
        return image;
    }
    platform::SharedTexture processed = output == OutputType::preview
        ? effectManager_.applyPreviewEffects(*texture)
        : effectManager_.applyProgramEffects(*texture);
    if (!processed)
        processed = *texture;
    return processed->toImage().copy();
}

void PreviewProgramManager::captureNextPreviewFrame()
{
    if (preview_->playback)
        preview_->playback->captureNextFrame();
}

void PreviewProgramManager::captureNextProgramFrame()
{
    if (program_->playback)
        program_->playback->captureNextFrame();
}

} // namespace tessaroy::production
