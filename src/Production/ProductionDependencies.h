// What a production is built on: the capture world of its device manager (camera and microphone
// backends, the capture hub, the clocks), the scheduler of its timed rules, the microphone of its
// audio engine, the makers of the graphics device and of the engines that can fail to start,
// which tests replace to take each failure path (the real makers are the defaults), and the
// streaming hook, which the application fills (the streaming engine lives above this layer). Plain values,
// handed to the production manager's start-up; everything referenced must outlive the production.
#pragma once

#include "Audio/AudioEngine.h"
#include "Audio/FrameProcessor.h"
#include "Devices/DeviceManager.h"
#include "Devices/GraphicsInitializationError.h"
#include "Effects/EffectManager.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Time/Scheduler.h"
#include "Production/PreviewProgramEnvironment.h"
#include "Production/ProgramOutputs.h"

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace tessaroy::production {

class RecordingServiceInterface;
class StreamingViewModelInterface;

struct ProductionDependencies {
    using DeviceMaker = std::function<std::shared_ptr<platform::Device>()>;
    using EffectManagerMaker = std::function<std::expected<std::unique_ptr<effects::EffectManager>,
        effects::GraphicsInitializationError>(std::shared_ptr<platform::Device>)>;
    using FrameProcessorMaker
        = std::function<std::expected<std::unique_ptr<audio::FrameProcessor>, audio::ProcessingError>(
            std::shared_ptr<const platform::Device>, const platform::HostClock&)>;
    // Makes the streaming engine and, over it and the production's audio engine, its view model.
    using StreamingMaker
        = std::function<std::unique_ptr<StreamingViewModelInterface>(std::shared_ptr<audio::AudioEngine>)>;
    // Makes where the program's layers are heard on this machine.
    using LocalSoundMaker = std::function<std::shared_ptr<audio::LocalAudioOutput>()>;
    using OutputsMaker
        = std::function<std::expected<std::unique_ptr<ProgramOutputs>, devices::GraphicsInitializationError>(
            std::shared_ptr<platform::Device>)>;

    devices::DeviceManager::Dependencies capture;
    platform::Scheduler& scheduler;
    audio::AudioEngine::InputFactory microphone;
    // Told whether a program is active; none until the application's recording service exists.
    RecordingServiceInterface* recordingService = nullptr;
    // The maker of the production, which owns what is referenced here (the recording service); once
    // it is gone, a start still under way stops before it builds anything on it. None: nothing to watch.
    std::optional<std::weak_ptr<bool>> owner {};
    // The switcher's clock and scheduler default to the production's own.
    PreviewProgramEnvironment switcher {};
    DeviceMaker systemDevice = &platform::Device::systemDefault;
    EffectManagerMaker makeEffectManager = &effects::EffectManager::make;
    FrameProcessorMaker makeFrameProcessor = &audio::FrameProcessor::make;
    // None: the production has no streaming.
    StreamingMaker makeStreaming {};
    // The output mapping and the external display; none when not given.
    OutputsMaker makeOutputs = nullptr;
    // None: the program's movie layers are recorded and streamed but not heard here.
    LocalSoundMaker makeLocalSound {};
    // The buses' clocks tick inside its timers (tests step them on a manual clock); none: each bus's
    // clock is a thread of its own on the capture world's host clock.
    platform::Scheduler* programClockStepper = nullptr;
};

} // namespace tessaroy::production
