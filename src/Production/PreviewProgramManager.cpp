/*
 * Runs a two-bus switcher: sources are loaded to preview or program, and a take moves what preview
 * holds to program. Each bus is a BusMediaPipeline working on the fields that fieldsOf picks for
 * it, while this class decides which bus acts and keeps the camera routing, effect chains, layers
 * and telemetry in step. AUTO is a timer that moves the crossfader and ends in the same take() as
 * a direct cut. Work that should follow the current call goes through later(), which drops it once
 * the switcher is gone. With studio mode off, loads meant for preview go straight to program.
 */
#include "Production/PreviewProgramManager.h"

#include "Production/FunnelEventSink.h"
#include "Production/LayerStackManager.h"

#include "Audio/FrameProcessor.h"
#include "Devices/CameraFeed.h"
#include "Devices/CameraFeedManager.h"
#include "Effects/EffectManager.h"
#include "Platform/Log/Console.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemHostClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace tessaroy::production {

namespace {

std::chrono::nanoseconds toDuration(double seconds)
{
    // Rounded, not cut off: 1/60 s becomes 16666667 ns where a plain cast would give 16666666.
    return std::chrono::nanoseconds(std::int64_t(std::llround(seconds * 1e9)));
}

QString errorText(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// The order of the initialisers matters: director_ is built with scheduler_, and busServices_
// takes hostClock_, scheduler_ and director_->feedEnabled(), so those members must be declared
// ahead of their users. The two pipelines are made in the body, when the services they are given
// are complete.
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
    , telemetry_(environment.telemetry)
    , director_(std::make_unique<SwitcherDirectorLink>(cameraFeedManager, audioEngine, scheduler_,
          SwitcherDirectorLink::ProgramSound {programAudioTap, isProgramPlaying},
          environment.notificationCenter ? *environment.notificationCenter
                                         : platform::NotificationCenter::shared(),
          aiEngineer, aiEngineerEnabled, programSource, ptzCameras,
          [this](const std::shared_ptr<devices::CameraFeed>& feed) { cutCameraToProgram(feed); }))
    , busServices_ {effectManager, frameProcessor, hostClock_, scheduler_, environment.playback,
          hdrToneMapEnabled, targetFPS, director_->feedEnabled(),
          [this](QString sourceID, platform::SharedPixelBuffer pixelBuffer, platform::MediaTime time,
              std::uint64_t hostTime) {
              feedFrameToAIEngineer(std::move(sourceID), std::move(pixelBuffer), time, hostTime);
          },
          [this] { objectWillChange.emit(); }}
{
    // Filled in before the pipelines are made from busServices_, so that playback runs on the same
    // scheduler as the transition timer unless the environment names another.
    if (!busServices_.playback.scheduler)
        busServices_.playback.scheduler = &scheduler_;
    // The chain is looked up through a callback on each request, so the pipeline follows the
    // effect manager instead of holding on to one chain. Transport is accepted only while studio
    // mode is on, as preview is not in use otherwise.
    preview_ = std::make_unique<BusMediaPipeline>(
        BusMediaPipeline::Role {.tag = "[PVW]",
            .busLine = "🎬 ",
            .preparingLine = "🎬 [PVW] Preparing media pipeline...",
            .durationFailedLine = "Failed to load PREVIEW duration: ",
            .timeObserverRemovedLine = "🧹 Removing preview time observer",
            .fileAccessFailedLine = "❌ Failed to start accessing security-scoped resource for: ",
            .chain = [this] { return effectManager_.getPreviewEffectChain(); },
            .frameStream = BusMediaPipeline::Role::FrameStream {previewMediaStreamID,
                "🛑 [PVW] previewProcessingTask cancelled", "🎬 Preview media processing cancelled"},
            .acceptsTransport = [this] { return studioModeEnabled.get(); }},
        fieldsOf(OutputType::preview), busServices_);
    // Unlike preview, program taps its audio, lets audio files wait for play, and refreshes its
    // effects after a media load, which also selects the program chain and tells the production.
    program_ = std::make_unique<BusMediaPipeline>(
        BusMediaPipeline::Role {.tag = "[PGM]",
            .busLine = "📺 ",
            .preparingLine = "📺 [PGM] Preparing media pipeline...",
            .durationFailedLine = "Failed to load PROGRAM duration: ",
            .timeObserverRemovedLine = "🧹 Removing program time observer",
            .fileAccessFailedLine = "❌ Failed to start accessing security-scoped resource for PROGRAM: ",
            .chain = [this] { return effectManager_.getProgramEffectChain(); },
            .audioFilesWaitForPlay = true,
            .tapsAudio = true,
            .afterMediaLoad = [this] { refreshEffectPipeline(*program_); }},
        fieldsOf(OutputType::program), busServices_);
    aiEngineer = std::move(environment.aiEngineer);
}

PreviewProgramManager::~PreviewProgramManager()
{
    // Deferred work still on its way finds the switcher gone.
    lifetime_.reset();
    // The tick captures this object, so the timer must not outlive it.
    transitionTimer_.cancel();
    preview_.reset();
    program_.reset();
    // Goes after the pipelines, whose services carry the director's feedEnabled().
    director_.reset();
    platform::console("🧹 PreviewProgramManager deinit");
}

// Gives a pipeline the members of its own bus, so one pipeline class serves both sides. Only
// program has an item video output; preview passes null for it.
BusMediaPipeline::Fields PreviewProgramManager::fieldsOf(OutputType output)
{
    const bool isPreview = output == OutputType::preview;
    // Returns a reference, so the bundle is built from the switcher's own members and not from
    // copies. Both members of a pair must therefore have the same type.
    auto pick = [isPreview](auto& preview, auto& program) -> auto&
    {
        return isPreview ? preview : program;
    };
    return BusMediaPipeline::Fields {pick(previewSource, programSource), pick(previewPlayer, programPlayer),
        pick(previewAudioTap, programAudioTap), pick(isPreviewPlaying, isProgramPlaying),
        pick(previewCurrentTime, programCurrentTime), pick(previewDuration, programDuration),
        pick(previewLoopEnabled, programLoopEnabled), pick(previewMuted, programMuted),
        pick(previewRate, programRate), pick(previewVolume, programVolume), pick(previewImage, programImage),
        pick(previewVideoTexture, programVideoTexture), pick(previewFPS, programFPS),
        pick(previewAspect, programAspect), pick(previewMediaError, programMediaError),
        isPreview ? nullptr : &programItemVideoOutput};
}

// MARK: - Deferral and telemetry

void PreviewProgramManager::later(std::function<void()> work)
{
    // The weak pointer is checked when the work runs, not when it is posted, so callers may
    // capture `this`: work that outlasts the switcher is dropped without running.
    platform::MainThread::post([alive = std::weak_ptr<QObject>(lifetime_), work = std::move(work)] {
        if (alive.lock())
            work();
    });
}

// Does nothing without a telemetry sink. The event is posted, so the sink is called after the load
// or take that caused it and not in the middle of it.
void PreviewProgramManager::sendFunnelEvent(const QString& eventName, QMap<QString, QString> metadata)
{
    if (!telemetry_)
        return;
    later(
        [this, eventName, metadata = std::move(metadata)] { telemetry_->track(eventName, metadata, true); });
}

// An empty source gives an empty map, and media_type is present only for media.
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
        // Compared while programSource still holds the old source, before beginLoad and the new
        // assignment can change it. The events go out on every load that qualifies; no record of
        // earlier ones is kept here.
        const bool isSwitch = source.representsProgramSwitch(programSource.get());
        sendFunnelEvent(QStringLiteral("first_input_added"), sourceTelemetryMetadata(source));
        if (isSwitch)
            sendFunnelEvent(QStringLiteral("first_switch_completed"), sourceTelemetryMetadata(source));
    }
    BusMediaPipeline& bus = *program_;
    // Stops the bus and ends what its old content had running; nothing of a video that was playing
    // keeps reaching program under another source.
    bus.beginLoad();
    // Null for every kind but media, so only the media case may use it.
    const auto* mediaSource = source.asMedia();
    switch (source.kind()) {
    case ContentSource::Kind::camera:
    case ContentSource::Kind::virtualCamera:
        // Sets only what program shows. Routing the camera itself to program is a separate step,
        // which cutCameraToProgram adds with switchProgramCamera.
        programSource = source;
        later([this] { objectWillChange.emit(); });
        break;
    // programSource is not assigned here, whereas loadToPreview does assign previewSource; the
    // pipeline has the field through fieldsOf.
    case ContentSource::Kind::media:
        if (mediaSource->file.fileType == media::MediaFileType::image)
            bus.loadStill(mediaSource->file);
        else
            bus.loadMediaLater(mediaSource->file);
        break;
    case ContentSource::Kind::none:
        bus.clear();
        break;
    }
}

// The cut the director link is given as its callback. A null feed is ignored, since both calls
// below need a device.
void PreviewProgramManager::cutCameraToProgram(const std::shared_ptr<devices::CameraFeed>& feed)
{
    if (!feed)
        return;
    // The later cut wins: an AUTO under way would take its preview over this camera when it ended.
    if (isTransitioning.get())
        endTransition();
    // The source is set at once, while the routing that follows is posted and reaches the
    // production afterwards.
    loadToProgram(ContentSource::camera(feed));
    switchProgramCamera(feed);
}

void PreviewProgramManager::loadToPreview(const ContentSource& source)
{
    // Without studio mode there is no preview to prepare on, so the source goes on air directly,
    // with the events and the stopping of old content that loadToProgram brings.
    if (!studioModeEnabled.get()) {
        loadToProgram(source);
        return;
    }
    // Only the input event is sent here; the switch event waits for the take that puts the source
    // on air.
    if (!source.isNone())
        sendFunnelEvent(QStringLiteral("first_input_added"), sourceTelemetryMetadata(source));
    platform::console(
        QStringLiteral("🎬 PreviewProgramManager.loadToPreview() called with: ") + source.displayName());
    platform::console(QStringLiteral("🎬 Source type: ") + source.description());
    BusMediaPipeline& bus = *preview_;
    bus.beginLoad();
    switch (source.kind()) {
    case ContentSource::Kind::camera: {
        const auto device = source.asCamera()->feed->device();
        platform::console("🎬 PreviewProgramManager: Loading camera feed to preview: " + device.displayName);
        // The camera is chosen by device ID in the production, while previewSource holds the feed
        // that is shown; both have to name the same camera.
        production_.setSelectedPreviewCameraID(device.deviceID);
        previewSource = source;
        later([this] { objectWillChange.emit(); });
        platform::console("🎬 PreviewProgramManager: Preview source set to camera");
        break;
    }
    case ContentSource::Kind::media: {
        const media::MediaFile& file = source.asMedia()->file;
        // Media replaces whatever camera was on preview, so the production is told that none is
        // selected there any more.
        production_.setSelectedPreviewCameraID(std::nullopt);
        platform::console(
            QStringLiteral("🎬 PreviewProgramManager: Loading media file to preview: ") + file.name);
        platform::console(
            QStringLiteral("🎬 PreviewProgramManager: File type is: ") + media::rawValue(file.fileType));
        // Assigned before the file is loaded, so preview already names its new source while
        // loadMediaLater is still at work.
        previewSource = ContentSource::media(file);
        if (file.fileType == media::MediaFileType::image)
            bus.loadStill(file);
        else
            bus.loadMediaLater(file);
        break;
    }
    case ContentSource::Kind::virtualCamera:
        production_.setSelectedPreviewCameraID(std::nullopt);
        previewSource = source;
        break;
    case ContentSource::Kind::none:
        bus.clear();
        break;
    }
    platform::console(
        QStringLiteral("🎬 PreviewProgramManager: loadToPreview completed. Current preview source: ")
        + previewSourceDisplayName());
}

void PreviewProgramManager::stopPreview()
{
    preview_->stop();
}

void PreviewProgramManager::stopProgram()
{
    program_->stop();
}

void PreviewProgramManager::setStudioModeEnabled(bool enabled)
{
    // Setting the same value again stops nothing and announces nothing.
    if (studioModeEnabled.get() == enabled)
        return;
    // Changed before preview is emptied: from here on the preview pipeline sees transport as not
    // accepted, and new loads go to program.
    studioModeEnabled = enabled;
    if (!enabled) {
        stopPreview();
        preview_->clear();
    }
    objectWillChange.emit();
}

void PreviewProgramManager::cleanup()
{
    endTransitionTimer();
    preview_->cleanup();
    program_->cleanup();
    // Emptied last, because the pipelines work on these same fields and do their own cleanup
    // first.
    previewPlayer = nullptr;
    programPlayer = nullptr;
}

// MARK: - Take and transition

void PreviewProgramManager::take()
{
    platform::console("✂️ TAKE: Moving preview to program");
    // A TAKE during AUTO cuts at once.
    if (isTransitioning.get())
        endTransition();
    // Checked after the running AUTO has been ended, so a take on an empty preview still stops the
    // transition. Nothing else moves then, neither effects nor layers.
    if (previewSource->isNone())
        return;
    // A copy, so the camera pointer taken from it below stays valid while preview is being
    // emptied.
    const ContentSource taken = previewSource.get();
    // Has to come before takeOver, which puts the new source on program and would leave nothing to
    // compare with.
    if (taken.representsProgramSwitch(programSource.get()))
        sendFunnelEvent(QStringLiteral("first_switch_completed"), sourceTelemetryMetadata(taken));
    if (const auto* camera = taken.asCamera()) {
        switchProgramCamera(camera->feed);
        // Preview is left empty, so its camera loop would capture and process for nobody.
        production_.setSelectedPreviewCameraID(std::nullopt);
    }

    // Source, player, playback, observers, transport values and file access move to program; what
    // program showed stops; preview is emptied.
    program_->takeOver(*preview_);
    // The copy must precede the refresh, which has the program bus pick up its chain and makes
    // that chain the selected one.
    effectManager_.copyPreviewEffectsToProgram(true);
    refreshEffectPipeline(*program_);
    // The layer manager is optional. Its own rule decides the result: with no prepared preview
    // layers, the program layers stay on air.
    if (layers_)
        layers_->take();
    crossfaderValue = 0.0;
    objectWillChange.emit();
    platform::console(QStringLiteral("✅ TAKE completed - programTexture available: ")
        + boolText(programTexture() != nullptr));
}

void PreviewProgramManager::transition(double durationSeconds)
{
    // With nothing on preview the call is ignored, and a transition already running is left alone.
    if (previewSource->isNone())
        return;
    // A second AUTO during the first starts again from zero, and the old timer must not go on
    // ticking beside the new one.
    endTransitionTimer();
    isTransitioning = true;
    transitionProgress = 0.0;
    transitionStartTime_ = hostClock_.nowSeconds();
    // A negative duration counts as zero, which makes the first tick the take.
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
    // Progress is measured from the clock and not by counting ticks, so a late tick does not
    // stretch the transition: 0.5 s into a 2 s AUTO gives 0.25, however many ticks came before.
    const double elapsed = hostClock_.nowSeconds() - transitionStartTime_;
    // The zero case is kept apart to avoid dividing by it, and the upper limit holds a late last
    // tick at exactly 1.
    const double progress
        = transitionTargetDuration_ > 0 ? std::min(elapsed / transitionTargetDuration_, 1.0) : 1.0;
    transitionProgress = progress;
    crossfaderValue = progress;
    if (progress < 1.0)
        return;
    // Still marked as transitioning here, so take() ends the transition itself before it moves
    // anything.
    take();
    // A preview emptied meanwhile leaves nothing to take; the transition ends all the same.
    endTransition();
}

// Stops the ticks but leaves the published transition values as they are; endTransition resets
// those too.
void PreviewProgramManager::endTransitionTimer()
{
    transitionTimer_.cancel();
}

// May be called twice in a row, as happens on the last tick: the second call sets the same idle
// values again.
void PreviewProgramManager::endTransition()
{
    endTransitionTimer();
    isTransitioning = false;
    transitionProgress = 0.0;
    crossfaderValue = 0.0;
}

// MARK: - Transport

void PreviewProgramManager::playPreview()
{
    preview_->play();
}

void PreviewProgramManager::pausePreview()
{
    preview_->pause();
}

void PreviewProgramManager::seekPreview(double seconds)
{
    preview_->seek(seconds);
}

// Both buses step by the same signed amount in seconds, positive for forward and negative for
// backward.
void PreviewProgramManager::stepPreviewForward()
{
    preview_->step(frameStepSeconds);
}

void PreviewProgramManager::stepPreviewBackward()
{
    preview_->step(-frameStepSeconds);
}

void PreviewProgramManager::playProgram()
{
    program_->play();
}

void PreviewProgramManager::pauseProgram()
{
    program_->pause();
}

void PreviewProgramManager::seekProgram(double seconds)
{
    program_->seek(seconds);
}

void PreviewProgramManager::stepProgramForward()
{
    program_->step(frameStepSeconds);
}

void PreviewProgramManager::stepProgramBackward()
{
    program_->step(-frameStepSeconds);
}

// MARK: - Director

void PreviewProgramManager::switchProgramCamera(const std::shared_ptr<devices::CameraFeed>& feed)
{
    // The device ID is read now and captured by value, so the posted work does not depend on the
    // feed. The feed must not be null; cutCameraToProgram checks this before calling.
    later([this, deviceID = feed->device().deviceID] { production_.switchProgram(deviceID); });
}

QCoro::Task<void> PreviewProgramManager::setAIEngineerEnabled(bool enabled)
{
    return director_->setEnabled(enabled);
}

QCoro::Task<void> PreviewProgramManager::toggleAIEngineer()
{
    // Not a coroutine itself, so the flag is read at the moment of the call and not when the task
    // is awaited.
    return director_->setEnabled(!aiEngineerEnabled.get());
}

QCoro::Task<void> PreviewProgramManager::feedFrameToAIEngineer(QString sourceID,
    platform::SharedPixelBuffer pixelBuffer, platform::MediaTime presentationTime, std::uint64_t hostTime)
{
    return director_->feedFrame(std::move(sourceID), std::move(pixelBuffer), presentationTime, hostTime);
}

// MARK: - Effects and textures

effects::SharedEffectChain PreviewProgramManager::getPreviewEffectChain() const
{
    return preview_->chain();
}

effects::SharedEffectChain PreviewProgramManager::getProgramEffectChain() const
{
    return program_->chain();
}

// Every effect change on a bus ends here, as does a take. The pipeline is refreshed first, so that
// observers and the production are told only once the bus has its new effects. As a side effect
// the chain of that bus becomes the selected one, even if the other was selected before.
void PreviewProgramManager::refreshEffectPipeline(BusMediaPipeline& bus)
{
    bus.refreshEffects();
    effectManager_.selectedChain = bus.chain();
    objectWillChange.emit();
    production_.busEffectsDidChange();
}

bool PreviewProgramManager::captureNextPreviewFrame()
{
    return preview_->captureNextFrame();
}

bool PreviewProgramManager::captureNextProgramFrame()
{
    return program_->captureNextFrame();
}

void PreviewProgramManager::addEffectToPreview(const QString& effectName)
{
    // The chain is edited first, since the refresh works from what it then holds; the other add
    // and clear methods keep the same order.
    effectManager_.addEffectToPreview(effectName);
    refreshEffectPipeline(*preview_);
}

void PreviewProgramManager::addEffectToProgram(const QString& effectName)
{
    effectManager_.addEffectToProgram(effectName);
    refreshEffectPipeline(*program_);
}

// Takes a ready effect object where the overload above takes a name, and hands over the caller's
// shared pointer.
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

platform::SharedTexture PreviewProgramManager::previewTexture() const
{
    return preview_->texture();
}

platform::SharedTexture PreviewProgramManager::programTexture() const
{
    return program_->texture();
}

std::function<platform::SharedTexture()> PreviewProgramManager::liveTexture(OutputType output) const
{
    return output == OutputType::preview ? preview_->liveTexture() : program_->liveTexture();
}

PreviewProgramManager::TextureSupplier PreviewProgramManager::makePreviewTextureSupplier() const
{
    return makeTextureSupplier(OutputType::preview);
}

PreviewProgramManager::TextureSupplier PreviewProgramManager::makeProgramTextureSupplier() const
{
    return makeTextureSupplier(OutputType::program);
}

// The supplier may be kept longer than the switcher: once that is gone it returns null. It asks
// the pipeline at each call, so its holder gets the current texture and not the one from when it
// was made.
PreviewProgramManager::TextureSupplier PreviewProgramManager::makeTextureSupplier(OutputType output) const
{
    return [this, output, alive = std::weak_ptr<QObject>(lifetime_)]() -> platform::SharedTexture {
        if (!alive.lock())
            return nullptr;
        return output == OutputType::preview ? preview_->texture() : program_->texture();
    };
}

// Runs a still image through the effects of one bus and falls back to the picture without effects
// when a step fails. Only a null input gives a null image here.
QImage PreviewProgramManager::processImageWithEffects(const QImage& image, OutputType output) const
{
    if (image.isNull())
        return {};
    // With no effects the image is returned untouched, which spares the way to a texture and back.
    const auto chain = output == OutputType::preview ? getPreviewEffectChain() : getProgramEffectChain();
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
    // Effects that yield no texture count as no change, so the uploaded picture is read back
    // instead.
    if (!processed)
        processed = *texture;
    // The deep copy gives the result pixels of its own, independent of the texture, which is
    // released on return.
    return processed->toImage().copy();
}

} // namespace tessaroy::production
