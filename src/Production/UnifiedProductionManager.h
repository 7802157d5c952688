// The hub of one production: builds, owns and wires its long-lived engines (device discovery and
// camera feeds, effects, the frame processor, the audio engine, media thumbnails), holds the studio
// selection, runs the program and preview camera loops and the program audio, and follows cameras as
// they come and go. Each window that needs a production builds its own and calls cleanup() when it
// closes.
//
// Main thread only: every property is read and written there and every operation runs there; the
// engines it awaits are actors. Owned by the window that built it; its loops hold it only weakly and
// end when it is destroyed.
#pragma once

#include "Audio/AudioEngine.h"
#include "Audio/FrameProcessor.h"
#include "Devices/CameraFeedManager.h"
#include "Devices/DeviceManager.h"
#include "Effects/EffectManager.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Log/Logger.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Runtime/Task.h"
#include "Production/BusCameraRouting.h"
#include "Production/BusCompositionSources.h"
#include "Production/BusCompositor.h"
#include "Production/LayerStackManager.h"
#include "Production/LoopTask.h"
#include "Production/MediaThumbnailManager.h"
#include "Production/PreviewProgramManager.h"
#include "Production/ProductionDependencies.h"
#include "Production/ProductionStartError.h"
#include "Production/ProgramMediaTap.h"
#include "Production/ProgramOutputs.h"
#include "Production/RecordedMediaSegment.h"
#include "Production/RecordingSink.h"
#include "Production/StreamingViewModelInterface.h"
#include "Production/StudioConfiguration.h"
#include "Production/StudioTemplate.h"
#include "Production/VirtualCameraBusPicture.h"
#include "Production/VirtualCameraRenders.h"
#include "Studio/VirtualStudioManager.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaroy::production {

class UnifiedProductionManager final : public QObject,
                                       public platform::ObservableObject,
                                       public BusCameraRouting {
    Q_OBJECT
public:
    static inline const QString programStreamKey = QStringLiteral("program");
    static inline const QString previewStreamKey = QStringLiteral("preview");

    // A built manager. (A record rather than the bare pointer: GCC 12 cannot await a task of
    // std::expected over a pointer comparable with nullptr.)
    struct Built {
        std::unique_ptr<UnifiedProductionManager> manager;
    };

    // Builds the engines in their fixed order; the first that cannot start fails the whole start-up
    // and everything made so far is released. `cameraFeedManager` is made over the new device
    // manager when absent, `studioManager` anew, on the production's host clock and scheduler, when
    // absent.
    static QCoro::Task<std::expected<Built, ProductionStartError>> create(ProductionDependencies dependencies,
        std::shared_ptr<studio::VirtualStudioManager> studioManager = {},
        std::shared_ptr<devices::CameraFeedManager> cameraFeedManager = {});
    ~UnifiedProductionManager() override;

    platform::Published<QString> currentStudioName {this, QStringLiteral("Default Studio")};
    platform::Published<bool> hasUnsavedChanges {this, false};
    platform::Published<bool> isVirtualStudioActive {this, false};
    platform::Published<std::vector<StudioConfiguration>> availableStudios {this, {}};
    platform::Published<std::optional<StudioConfiguration>> currentStudio {this, std::nullopt};
    platform::Published<StudioTemplate> currentTemplate {this, StudioTemplate::custom};
    // Unique device ids of the bus cameras. Every assignment of the preview id restarts (or, with no
    // id, stops) the preview camera loop on a later turn.
    platform::Published<std::optional<std::string>> selectedProgramCameraID {this, std::nullopt};
    platform::Published<std::optional<std::string>> selectedPreviewCameraID {this, std::nullopt};
    // The newest processed pictures of the camera loops, handed on once their pixels are written. After a
    // switch they hold the previous camera's last picture until the new camera's first; the bus
    // compositors tell the two apart by the device each picture came from.
    platform::Published<platform::SharedTexture> previewCurrentTexture {this, nullptr};
    platform::Published<platform::SharedTexture> programCurrentTexture {this, nullptr};
    // A program camera loop runs. The record action follows the program bus instead: it is offered
    // while the bus shows anything.
    platform::Published<bool> isProgramActive {this, false};
    // Why the program camera loop stopped, for the operator; cleared when the loop starts again.
    platform::Published<std::optional<QString>> programCameraError {this, std::nullopt};

    const std::shared_ptr<devices::DeviceManager>& deviceManager() const { return deviceManager_; }
    devices::CameraFeedManager& cameraFeedManager() const { return *cameraFeedManager_; }
    effects::EffectManager& effectManager() const { return *effectManager_; }
    const std::shared_ptr<audio::FrameProcessor>& frameProcessor() const { return frameProcessor_; }
    const std::shared_ptr<audio::AudioEngine>& audioEngine() const { return audioEngine_; }
    studio::VirtualStudioManager& studioManager() const { return *studioManager_; }
    MediaThumbnailManager& mediaThumbnailManager() const { return *mediaThumbnailManager_; }
    // The view model of the live stream; null when the production was built without streaming.
    StreamingViewModelInterface* streamingViewModel() const { return streamingViewModel_.get(); }
    // The switcher, made on the first call; it reaches this manager only through BusCameraRouting.
    PreviewProgramManager& previewProgramManager();

    // The program bus picture before its layers: the switcher's program media picture when it has
    // one, else the program camera loop's.
    platform::SharedTexture currentProgramOutputTexture();
    // The layer stacks of both buses, drawn by the compositors.
    LayerStackManager& layerStackManager() const { return *layerStackManager_; }
    // The one picture of each bus, its source with its layers, made on every tick: the program
    // monitor, the recorder, the streamer and the external output read the program one.
    BusCompositor& programCompositor() const { return *programCompositor_; }
    const VirtualCameraRenders& virtualCameraRenders() const { return *virtualCameraRenders_; }
    BusCompositor& previewCompositor() const { return *previewCompositor_; }
    // What each compositor draws, with the players of the bus's movie layers.
    const BusCompositionSources& programCompositionSources() const { return *programSources_; }
    const BusCompositionSources& previewCompositionSources() const { return *previewSources_; }
    // The external display and its mapping; null when the production was built without them.
    ProgramOutputs* programOutputs() const { return outputs_.get(); }

    // Makes the camera the program camera and restarts the program loop and audio; nothing when it
    // already is the program camera and its loop has not failed. Every camera the switcher puts on program
    // comes through here.
    QCoro::Task<void> switchProgram(std::string cameraID) override;
    void setSelectedPreviewCameraID(std::optional<std::string> cameraID) override;
    // Hands each camera loop its bus's current chain, then tells observers.
    void busEffectsDidChange() override;
    // Starts following device changes.
    QCoro::Task<void> initialize();
    // Ends the recording hookup, the device-change follower, both camera loops and the program
    // audio, and waits until they have stopped; then stops the compositors, the layers' movies and
    // the stage's renders.
    QCoro::Task<void> cleanup();
    // The teardown of a large production after cleanup(), a part a turn: each call frees the next of
    // its own parts in the order its destruction would (the stream, the recording hookup, the outputs,
    // the buses and what they draw with, the switcher, the stacks), false once none is left. The
    // engines stay for the destructor; nothing else of the production is used after the first call.
    bool releaseNextOwnPart();
    // Ends the camera feeds' capture with each camera let go on its session's thread, so that the
    // feeds' owner has no camera left to wait for when it goes. For the teardown, after cleanup().
    QCoro::Task<void> endCameraCaptures();
    // The recording hookup: from the connection on, every program picture and the program sound go
    // to the sink, through a program tap of its own; the sink also learns what kind of program was on
    // air. Connecting again replaces the previous sink. The sink must outlive the connection.
    QCoro::Task<void> connectRecordingSink(std::shared_ptr<RecordingSink> sink);
    QCoro::Task<void> disconnectRecordingSink();
    // At a recording's stop, with the program left playing: the range of the one media file the
    // recording showed, when a stream copy of it loses nothing the recording has: nothing else was
    // shown (no switch, layer or program effect), nothing else was heard (no microphone, full volume,
    // not muted) and the file played straight through (no pause, seek, loop or other rate); none
    // otherwise. Once per connection.
    std::optional<RecordedMediaSegment> takeMediaSegment();
    void loadDefaultStudio();
    // Sets the studio name, loads the template picked by it ("News Studio", "Talk Show", "Podcast",
    // "Concert", "Product Demo", "Gaming", else custom) and clears the unsaved mark.
    void loadStudio(const StudioConfiguration& studio);
    static StudioTemplate studioTemplateNamed(const QString& studioName);
    // Adds the template's walls, set pieces and cameras to the stage (again, when loaded again).
    void loadTemplate(StudioTemplate studioTemplate);
    // Both return at once and refresh the camera devices on a later turn; the virtual one also
    // marks the virtual studio active.
    void switchToVirtualMode();
    void switchToLiveMode();
    // Makes the camera the stage's active one; the first also marks the studio unsaved.
    void switchToVirtualCamera(const std::shared_ptr<studio::VirtualCamera>& camera);
    void setVirtualCameraActive(const std::shared_ptr<studio::VirtualCamera>& camera);
    void routeProgramToPreview() { selectedPreviewCameraID = selectedProgramCameraID.get(); }
    const std::vector<std::shared_ptr<studio::VirtualCamera>>& availableVirtualCameras() const
    {
        return studioManager_->virtualCameras.get();
    }
    std::vector<std::shared_ptr<studio::StudioObject>> availableLEDWalls() const;
    // "🎥 [UnifiedProductionManager] " and the message on the console; the message in the system log.
    void log(const QString& message) const;

private:
    struct Engines;
    explicit UnifiedProductionManager(Engines engines, const ProductionDependencies& dependencies);

    // These return once the new tasks exist, not when their first picture or block arrives.
    void ensureProgramRunning();
    void ensurePreviewRunning();
    void setProgramActive(bool active);
    void offerRecording(const ContentSource& programSource);
    void noteMediaSegmentStart();
    void spoilMediaSegment();
    void startCompositors(platform::Scheduler& scheduler, const platform::HostClock& hostClock,
        platform::Scheduler* clockStepper);
    void startProgramAudioProcessing();
    void setupIntegration();
    void handleDeviceChange(const devices::DeviceChangeNotification& notification);
    QCoro::Task<void> refreshCameraDevicesForMode();

    QCoro::Task<void> followDeviceChanges(
        std::shared_ptr<devices::DeviceManager::ChangeStream> changes, platform::CancellationToken token);
    QCoro::Task<void> runCameraLoop(std::string cameraID, bool program, platform::CancellationToken token);
    // Counts the microphone blocks it puts into the program in `microphoneBlocks`.
    static QCoro::Task<void> runProgramAudio(std::shared_ptr<audio::AudioEngine> audioEngine,
        platform::Scheduler& scheduler, const platform::HostClock& clock,
        std::shared_ptr<std::atomic<std::uint64_t>> microphoneBlocks, platform::CancellationToken token);
    // Without a microphone, silent blocks at its pace carry the rest of the program audio (the movie
    // layers on program).
    static QCoro::Task<void> paceProgramAudio(std::shared_ptr<audio::AudioEngine> audioEngine,
        platform::Scheduler& scheduler, const platform::HostClock& clock, platform::CancellationToken token);
    void reportCameraLoopFailure(bool program, const std::string& description, bool cancelled);
    effects::SharedEffectChain busChain(bool program) const;

    static const platform::Logger& systemLog();

    std::unique_ptr<MediaThumbnailManager> mediaThumbnailManager_;
    std::shared_ptr<studio::VirtualStudioManager> studioManager_;
    std::shared_ptr<devices::DeviceManager> deviceManager_;
    std::shared_ptr<devices::CameraFeedManager> cameraFeedManager_;
    std::unique_ptr<effects::EffectManager> effectManager_;
    std::shared_ptr<audio::FrameProcessor> frameProcessor_;
    std::shared_ptr<audio::AudioEngine> audioEngine_;
    RecordingServiceInterface* recordingService_;
    const platform::HostClock* hostClock_;
    PreviewProgramEnvironment switcherEnvironment_;
    // Before the switcher whose takes move its layers.
    std::unique_ptr<LayerStackManager> layerStackManager_ = std::make_unique<LayerStackManager>();
    // After the engines, so it goes before them.
    std::unique_ptr<PreviewProgramManager> switcher_;
    // Before the sources that draw with them.
    std::unique_ptr<VirtualCameraRenders> virtualCameraRenders_;
    std::unique_ptr<VirtualCameraBusPicture> programVirtualCamera_;
    std::unique_ptr<VirtualCameraBusPicture> previewVirtualCamera_;
    // After the switcher and the stacks they read, so they stop first.
    std::unique_ptr<BusCompositionSources> programSources_;
    std::unique_ptr<BusCompositionSources> previewSources_;
    // The program compositor mixes the preview one's pictures into its transitions: it goes first.
    std::unique_ptr<BusCompositor> previewCompositor_;
    std::unique_ptr<BusCompositor> programCompositor_;
    // After the compositors: the output reads the program one and goes first.
    std::unique_ptr<ProgramOutputs> outputs_;

    std::optional<LoopTask> deviceChangeTask_;
    std::optional<LoopTask> programProcessingTask_;
    std::optional<LoopTask> previewProcessingTask_;
    std::optional<LoopTask> programAudioTask_;
    std::unique_ptr<ProgramMediaTap> recordingTap_;
    std::uint64_t recordingGeneration_ = 0;
    // Made by the connected sink at the first connection, not fed by the production; it stays for the
    // manager's life.
    std::unique_ptr<RecordingBridge> programRecordingBridge_;
    // The media program at the connection and where it stood; spoiled by a switch, a layer, an
    // effect or a pause.
    struct MediaSegmentStart {
        std::weak_ptr<platform::MediaPlayer> player;
        QString path;
        double startSeconds = 0.0;
        // On the player's own clock, which its time follows.
        std::int64_t startHostNanoseconds = 0;
        std::uint64_t microphoneBlocksAtStart = 0;
        bool spoiled = false;
    };
    const std::shared_ptr<std::atomic<std::uint64_t>> programMicrophoneBlocks_
        = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::optional<MediaSegmentStart> mediaSegment_;
    // The device each bus's current loop picture was captured from.
    std::optional<std::string> programPictureDeviceID_;
    std::optional<std::string> previewPictureDeviceID_;
    platform::SubscriptionBag subscriptions_;
    // Last, so it goes first: its stream reads the compositor and the audio engine.
    std::unique_ptr<StreamingViewModelInterface> streamingViewModel_;
};

} // namespace tessaroy::production
