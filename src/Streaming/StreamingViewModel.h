// The main window's live stream: mirrors the streaming engine's status into `isPublishing` and
// `statusMessage` (reconnecting counts as still on air, so Stop stays offered), orders the start
// and stop of the engine and of the program feed, opens the feed anew when the sound selection
// changes while on air, and shows the stream's figures once a second while it runs. It also keeps a
// camera path of its own (a media mixer on the bound production's devices) that no stream reads;
// while `mirrorProgramOutput` holds, its camera set-ups attach nothing. Made by the
// production's streaming hook together with its engine (maker()), and bound to the production
// whose program it streams. Main thread only; owned by the production.
#pragma once

#include "Audio/AudioEngine.h"
#include "Platform/Observe/Subscription.h"
#include "Platform/Time/HostClock.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"
#include "Platform/Time/WallClock.h"
#include "Production/ProductionDependencies.h"
#include "Production/StreamingViewModelInterface.h"
#include "Streaming/MediaMixer.h"
#include "Streaming/ProgramStreamFeed.h"
#include "Streaming/StreamingEngine.h"

#include <QPointer>

#include <memory>

namespace tessaroy::streaming {

class StreamingViewModel final : public production::StreamingViewModelInterface {
public:
    static constexpr std::chrono::seconds statisticsPeriod {1};

    // The production's streaming hook: an engine over the FFmpeg RTMP client, and its view model.
    static production::ProductionDependencies::StreamingMaker maker(platform::Scheduler& scheduler,
        const platform::HostClock& hostClock, const platform::WallClock& wallClock);

    StreamingViewModel(std::unique_ptr<StreamingEngine> engine,
        std::shared_ptr<audio::AudioEngine> audioEngine, platform::Scheduler& scheduler);
    ~StreamingViewModel() override;

    void bindToProgramManager(production::PreviewProgramManager& manager) override;
    void bindToLayerManager(production::LayerStackManager& manager) override;
    void bindToProductionManager(production::UnifiedProductionManager& manager) override;
    QCoro::Task<std::expected<void, QString>> start(QString rtmpURL, QString streamKey) override;
    QCoro::Task<void> stop() override;
    void applyAudioSourceChange() override;

    // Attach a camera to the own mixer, reporting each step in `statusMessage`; they never fail.
    QCoro::Task<void> setupCameraWithDevice(devices::CameraDeviceInfo device);
    // The first connected camera of the bound production's devices.
    QCoro::Task<void> setupCamera();
    // Keeps the view; it is fed by nothing, the stream carrying the program.
    void attachPreview(std::shared_ptr<CaptureMixer::Output> view);
    // Stops a live stream first, then sets the camera up afresh.
    QCoro::Task<void> resetAndSetupWithDevice(devices::CameraDeviceInfo device);

    // A camera is attached to the own mixer; every start clears it.
    platform::Published<bool> cameraSetup {this, false};
    // The stream carries the program, not a camera.
    platform::Published<bool> mirrorProgramOutput {this, true};

    StreamingEngine& engine() const { return *engine_; }
    MediaMixer& mixer() { return mixer_; }
    const std::shared_ptr<CaptureMixer::Output>& previewView() const { return previewView_; }
    // The feed of the stream on air; null when idle or when no production is bound.
    const ProgramStreamFeed* feed() const { return feed_.get(); }

private:
    void setupAudioSession();
    // True when program mirroring stops a camera set-up, which says so in `consoleLine`.
    bool skipsCameraForProgramMirror(const char* consoleLine);
    void showCameraError(const devices::DeviceError& error, const char* consoleLead);
    void updateUIFromStreamStatus(const StreamingStatus& status);
    void refreshStatistics();
    // Opens the feed for the selected sound, in place of the one before.
    QCoro::Task<void> routeProgram();
    void endFeed();

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<StreamingEngine> engine_;
    MediaMixer mixer_;
    std::shared_ptr<CaptureMixer::Output> previewView_;
    std::shared_ptr<audio::AudioEngine> audioEngine_;
    platform::Scheduler& scheduler_;
    // After the engine, so it goes first: its tap hands the engine pictures and sound.
    std::unique_ptr<ProgramStreamFeed> feed_;
    // Raised by each routing and each stop; a feed opened for an older one is let go.
    std::uint64_t feedGeneration_ = 0;
    QPointer<production::UnifiedProductionManager> productionManager_;
    platform::TimerHandle statisticsTimer_;
    platform::Subscription statusSubscription_;
    platform::Subscription programVolumeSubscription_;
};

} // namespace tessaroy::streaming
