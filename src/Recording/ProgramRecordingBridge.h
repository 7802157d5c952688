// Feeds program pictures into a recorder from a camera stream, frame by frame, or from the
// switcher's program media, whose video output it polls at the switcher's target frame rate and
// converts to BGRA. Each source has one task on the bridge's executor; the media task reads the
// switcher on the main thread only. Pictures go to the recorder stamped on the host clock, the time
// the camera captured them or the media picture was taken, so they line up with the program sound.
// `stop` cancels both tasks and forgets recorder and switcher, leaving the bridge idle.
//
// Made by the recorder's frame tap for the production manager, which keeps it and stops it at every
// disconnection. Main thread; the recorder and the switcher must outlive the configuration (until `stop`).
#pragma once

#include "Recording/ProgramRecorder.h"

#include "Platform/Capture/CameraSampleBuffer.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/Channel.h"
#include "Platform/Runtime/SerialExecutor.h"
#include "Platform/Time/Scheduler.h"
#include "Production/PreviewProgramManager.h"
#include "Production/RecordingBridge.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace tessaroy::recording {

class ProgramRecordingBridge final : public production::RecordingBridge {
public:
    using CameraStream = platform::Channel<platform::CameraSampleBuffer>;
    static constexpr std::chrono::milliseconds mediaRetryInterval {200};

    // The tasks' sleeps run on `scheduler` from the bridge's executor thread.
    explicit ProgramRecordingBridge(platform::Scheduler& scheduler);
    ~ProgramRecordingBridge() override;

    // Replaces recorder and switcher and restarts the media task, which waits while there is no
    // switcher or its program has no media.
    void configure(ProgramRecorder& recorder, production::PreviewProgramManager* switcher);
    // Ends the camera task, if any, finishing its stream, and forwards `stream` instead.
    void useCameraStream(std::shared_ptr<CameraStream> stream);
    void stop() override;
    bool isIdle() const;
    // Camera pictures that came while no recorder was set, and were dropped.
    std::uint64_t droppedCameraFrames() const { return state_->droppedCameraFrames; }

    // Once a second below 1 frame a second, else the nanoseconds of one frame.
    static std::chrono::nanoseconds pollingInterval(double targetFPS);

private:
    // What the tasks read afresh for every picture; shared with them, so a task that runs on after
    // the bridge is gone finds it empty.
    struct State {
        mutable std::mutex mutex;
        ProgramRecorder* recorder = nullptr;
        production::PreviewProgramManager* switcher = nullptr;
        std::optional<platform::CancellationSource> cameraTask;
        std::shared_ptr<CameraStream> cameraStream;
        std::optional<platform::CancellationSource> mediaTask;
        std::atomic<std::uint64_t> droppedCameraFrames = 0;
        ProgramRecorder* currentRecorder() const;
    };
    struct MediaSnapshot {
        std::shared_ptr<platform::MediaPlayerVideoOutput> output;
        std::shared_ptr<platform::MediaPlayer> player;
        double targetFPS = 60.0;
    };

    static QCoro::Task<void> forwardCamera(std::shared_ptr<State> state, std::shared_ptr<CameraStream> stream,
        platform::CancellationToken token);
    static QCoro::Task<void> pumpMedia(
        std::shared_ptr<State> state, platform::Scheduler& scheduler, platform::CancellationToken token);
    static QCoro::Task<MediaSnapshot> snapshotProgramOutputs(std::shared_ptr<State> state);
    void startOrRestartMediaPump();
    void cancelCameraTask();
    void cancelMediaTask();

    platform::Scheduler& scheduler_;
    const std::shared_ptr<State> state_ = std::make_shared<State>();
    // Last, so it goes first and nothing it runs outlives what it reads.
    platform::SerialExecutor executor_ {QStringLiteral("ProgramRecordingBridge")};
};

} // namespace tessaroy::recording
