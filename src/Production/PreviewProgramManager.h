// The preview/program switcher of a production. Each bus shows one ContentSource and carries what
// showing it needs (a BusMediaPipeline per bus: the media player and the playback that turns its
// pictures into textures, a level tap, the transport values, a still image and the bus effect runner). Loads
// put a source on a bus (with studio mode off, loading to preview loads to program); TAKE moves the whole
// preview bus to program and applies the layer stacks' take rule; AUTO publishes the crossfader over a
// timed transition, which the program compositor draws as a mix, and then takes; a TAKE meanwhile ends it
// and cuts at once. Every control that cuts or transitions calls these. The automatic director (through
// SwitcherDirectorLink) may put cameras on program while its switching is on; it, like the multiview's
// program gestures, cuts a camera to program directly and leaves preview and the layers as they are. This is
// the one object the views talk to; the published fields are its, the pipelines only write them.
//
// Deferred work runs in later turns of the main event loop; timed rules run on the injected scheduler.
//
// Owned by the production manager, which it reaches only through BusCameraRouting (not owned). Main
// thread only; playback callbacks from other threads hop to it.
#pragma once

#include "Production/BusCameraRouting.h"
#include "Production/BusMediaPipeline.h"
#include "Production/BusTimeFilter.h"
#include "Production/ContentSource.h"
#include "Production/PreviewProgramEnvironment.h"
#include "Production/SwitcherDirectorLink.h"

#include "Director/AIEngineerViewModel.h"
#include "Director/Model/DirectorDecision.h"
#include "Effects/BaseVideoEffect.h"
#include "Effects/EffectChain.h"
#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/MediaPlayerVideoOutput.h"
#include "Platform/Media/PlayerTimeObserver.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/Subscription.h"
#include "Platform/Runtime/Task.h"
#include "Platform/Time/MediaTime.h"
#include "Platform/Time/TimerHandle.h"
#include "Project/CameraPTZSettings.h"

#include <QImage>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace tessaroy::audio {
class AudioEngine;
class FrameProcessor;
} // namespace tessaroy::audio
namespace tessaroy::devices {
class CameraFeed;
class CameraFeedManager;
} // namespace tessaroy::devices
namespace tessaroy::effects {
class EffectManager;
}
namespace tessaroy::platform {
class HostClock;
class NotificationCenter;
class Scheduler;
} // namespace tessaroy::platform
namespace tessaroy::production {

class LayerStackManager;

class PreviewProgramManager final : public platform::ObservableObject {
public:
    enum class OutputType { preview, program };

    using SharedPlayer = std::shared_ptr<platform::MediaPlayer>;
    using SharedAudioTap = std::shared_ptr<video::PlayerAudioTap>;
    using TextureSupplier = std::function<platform::SharedTexture()>;

    static constexpr double transitionTickSeconds = 1.0 / 60.0;
    static constexpr double timeObserverIntervalSeconds = BusMediaPipeline::timeObserverIntervalSeconds;
    static constexpr double frameStepSeconds = 1.0 / 30.0;
    static inline const QString previewMediaStreamID = QStringLiteral("preview_media");

    PreviewProgramManager(devices::CameraFeedManager& cameraFeedManager, BusCameraRouting& production,
        effects::EffectManager& effectManager, audio::FrameProcessor& frameProcessor,
        audio::AudioEngine& audioEngine, PreviewProgramEnvironment environment = {});
    ~PreviewProgramManager() override;
    PreviewProgramManager(const PreviewProgramManager&) = delete;
    PreviewProgramManager& operator=(const PreviewProgramManager&) = delete;

    // Bus state. Plain published storage: writing a field only notifies.
    platform::Published<ContentSource> previewSource {this, ContentSource::none()};
    platform::Published<ContentSource> programSource {this, ContentSource::none()};
    platform::Published<SharedPlayer> previewPlayer {this, nullptr};
    platform::Published<SharedPlayer> programPlayer {this, nullptr};
    platform::Published<SharedAudioTap> previewAudioTap {this, nullptr};
    platform::Published<SharedAudioTap> programAudioTap {this, nullptr};
    platform::Published<bool> isPreviewPlaying {this, false};
    platform::Published<bool> isProgramPlaying {this, false};
    platform::Published<double> previewCurrentTime {this, 0.0};
    platform::Published<double> programCurrentTime {this, 0.0};
    platform::Published<double> previewDuration {this, 0.0};
    platform::Published<double> programDuration {this, 0.0};
    platform::Published<bool> previewLoopEnabled {this, false};
    platform::Published<bool> programLoopEnabled {this, false};
    platform::Published<bool> previewMuted {this, false};
    platform::Published<bool> programMuted {this, false};
    platform::Published<float> previewRate {this, 1.0f};
    platform::Published<float> programRate {this, 1.0f};
    platform::Published<float> previewVolume {this, 1.0f};
    platform::Published<float> programVolume {this, 1.0f};
    // A null image: none.
    platform::Published<QImage> previewImage {this, QImage()};
    platform::Published<QImage> programImage {this, QImage()};
    platform::Published<double> crossfaderValue {this, 0.0};
    platform::Published<bool> isTransitioning {this, false};
    platform::Published<double> transitionProgress {this, 0.0};
    platform::Published<double> autoTransitionDurationSeconds {this, 1.0};
    platform::Published<platform::SharedTexture> previewVideoTexture {this, nullptr};
    platform::Published<platform::SharedTexture> programVideoTexture {this, nullptr};
    platform::Published<bool> hdrToneMapEnabled {this, false};
    platform::Published<double> targetFPS {this, 60.0};
    platform::Published<double> previewFPS {this, 0.0};
    platform::Published<double> programFPS {this, 0.0};
    platform::Published<double> previewAspect {this, 16.0 / 9.0};
    platform::Published<double> programAspect {this, 16.0 / 9.0};
    platform::Published<bool> studioModeEnabled {this, false};
    platform::Published<std::shared_ptr<director::AIEngineerViewModel>> aiEngineer {this, nullptr};
    platform::Published<bool> aiEngineerEnabled {this, false};
    // The project's PTZ cameras, by camera device id; the director steers those it finds running.
    platform::Published<QList<project::CameraPTZSettings>> ptzCameras {this};
    platform::Published<std::shared_ptr<platform::MediaPlayerVideoOutput>> programItemVideoOutput {
        this, nullptr};
    // Why the bus media stopped (a damaged or unreadable file); none while it plays or is not media.
    platform::Published<std::optional<QString>> previewMediaError {this, std::nullopt};
    platform::Published<std::optional<QString>> programMediaError {this, std::nullopt};

    QString getDisplayName(const ContentSource& source) const { return source.displayName(); }
    QString previewSourceDisplayName() const { return previewSource->displayName(); }
    QString programSourceDisplayName() const { return programSource->displayName(); }

    // Loading and emptying the buses.
    void loadToPreview(const ContentSource& source);
    void loadToProgram(const ContentSource& source);
    // A camera straight on air, as the director and the multiview's program gestures put it: the
    // program bus shows it in place of whatever it held, the program camera loop moves to it, preview
    // and the layers stay as they are. A timed transition under way ends without its take.
    void cutCameraToProgram(const std::shared_ptr<devices::CameraFeed>& feed);
    void stopPreview();
    void stopProgram();
    void setStudioModeEnabled(bool enabled);
    void toggleStudioMode() { setStudioModeEnabled(!studioModeEnabled.get()); }
    // Ends the transition timer, the observers and playbacks of both buses and their file access.
    void cleanup();

    // TAKE and AUTO. A negative duration counts as zero.
    void take();
    void transition(double durationSeconds);
    // AUTO over `autoTransitionDurationSeconds`.
    void autoTransition();
    // The stacks whose layers the take moves by their take rule (not owned; they outlive the
    // switcher); none: the take moves no layers.
    void setLayerStacks(LayerStackManager* layers) { layers_ = layers; }

    // The automatic director.
    QCoro::Task<void> setAIEngineerEnabled(bool enabled);
    QCoro::Task<void> toggleAIEngineer();
    QCoro::Task<void> feedFrameToAIEngineer(QString sourceID, platform::SharedPixelBuffer pixelBuffer,
        platform::MediaTime presentationTime, std::uint64_t hostTime);

    // Transport: preview only in studio mode; a bus acts only on media with a player.
    void playPreview();
    void pausePreview();
    void seekPreview(double seconds);
    void stepPreviewForward();
    void stepPreviewBackward();
    void playProgram();
    void pauseProgram();
    void seekProgram(double seconds);
    void stepProgramForward();
    void stepProgramBackward();

    // Bus effects. Each change rebinds the bus chain and redraws the bus playback.
    void addEffectToPreview(const QString& effectName);
    void addEffectToProgram(const QString& effectName);
    void addEffectToPreview(effects::SharedBaseVideoEffect effect);
    void addEffectToProgram(effects::SharedBaseVideoEffect effect);
    void clearPreviewEffects();
    void clearProgramEffects();
    effects::SharedEffectChain getPreviewEffectChain() const;
    effects::SharedEffectChain getProgramEffectChain() const;

    // Redraws the newest frame of the bus's media with the current effects at once. False, doing
    // nothing, when no media playback runs on the bus (a camera, the stage, a still or nothing).
    bool captureNextPreviewFrame();
    bool captureNextProgramFrame();

    // The bus playback's newest texture, else the bus video texture.
    platform::SharedTexture previewTexture() const;
    platform::SharedTexture programTexture() const;
    // The bus media's newest picture, for reading on any thread; none without a playback.
    std::function<platform::SharedTexture()> liveTexture(OutputType output) const;
    // Read the bus at each call; safe to keep after the switcher is gone (they then give none).
    TextureSupplier makePreviewTextureSupplier() const;
    TextureSupplier makeProgramTextureSupplier() const;
    // The bus chain over one still picture; the picture itself when the chain has no effects.
    QImage processImageWithEffects(const QImage& image, OutputType output) const;
    // The clock that stamps the frames the buses show and hand the director.
    const platform::HostClock& hostClock() const { return hostClock_; }

private:
    BusMediaPipeline& busFor(OutputType output)
    {
        return output == OutputType::preview ? *preview_ : *program_;
    }

    // Runs `work` on a later turn of the main loop, unless the switcher is gone by then.
    void later(std::function<void()> work);
    void sendFunnelEvent(const QString& eventName, QMap<QString, QString> metadata);
    static QMap<QString, QString> sourceTelemetryMetadata(const ContentSource& source);
    BusMediaPipeline::Fields fieldsOf(OutputType output);

    void transitionTick();
    void endTransitionTimer();
    // Cancels the timer and puts the progress and the crossfader home.
    void endTransition();

    void switchProgramCamera(const std::shared_ptr<devices::CameraFeed>& feed);
    void refreshEffectPipeline(BusMediaPipeline& bus);
    TextureSupplier makeTextureSupplier(OutputType output) const;

    devices::CameraFeedManager& cameraFeedManager_;
    BusCameraRouting& production_;
    effects::EffectManager& effectManager_;
    audio::FrameProcessor& frameProcessor_;
    audio::AudioEngine& audioEngine_;
    platform::Scheduler& scheduler_;
    const platform::HostClock& hostClock_;
    FunnelEventSink* telemetry_;

    std::unique_ptr<SwitcherDirectorLink> director_;
    BusMediaPipeline::Services busServices_;
    std::unique_ptr<BusMediaPipeline> preview_;
    std::unique_ptr<BusMediaPipeline> program_;

    platform::TimerHandle transitionTimer_;
    double transitionStartTime_ = 0;
    double transitionTargetDuration_ = 1.0;
    LayerStackManager* layers_ = nullptr;

    // Deferred work holds this weakly and does nothing once it is gone.
    std::shared_ptr<QObject> lifetime_ = std::make_shared<QObject>();
};

} // namespace tessaroy::production
