// The streaming view model's camera path: wraps a CaptureMixer and keeps the frame rate and the
// capture preset last asked for, applying them to the capture mixer again after a camera is
// attached, an output is added or the capture mixer is replaced, so the capture runs with the
// last values asked for whatever happened in between. Connected to no stream: the live stream
// carries the program.
//
// Owned by its view model; main thread only. Its devices come with the production the view
// model is bound to.
#pragma once

#include "Streaming/CaptureMixer.h"

#include <memory>

namespace tessaroy::streaming {

class MediaMixer {
public:
    MediaMixer();

    // Where cameras are attached from, from now on.
    void captureFrom(std::shared_ptr<devices::DeviceManager> devices);
    const std::shared_ptr<devices::DeviceManager>& devices() const { return devices_; }

    QCoro::Task<void> setFrameRate(int framesPerSecond);
    QCoro::Task<void> setSessionPreset(CapturePreset preset);
    QCoro::Task<void> addOutput(std::shared_ptr<CaptureMixer::Output> stream);
    // The capture mixer's failure, unchanged; after one the rate and preset are not applied again.
    QCoro::Task<std::expected<void, devices::DeviceError>> attachVideo(devices::CameraDeviceInfo camera);
    // None detaches the microphone.
    std::expected<void, devices::DeviceError> attachAudio(std::optional<devices::AudioDeviceInfo> microphone);
    void stopAllAudioCapture();
    QCoro::Task<void> stopAllVideoCapture();
    // A fresh capture mixer with the remembered rate and preset, and no devices or outputs.
    QCoro::Task<void> resetForProgramMirror();
    void appendVideoSampleBuffer(const platform::CameraSampleBuffer& sample);

    int desiredFPS() const { return desiredFPS_; }
    CapturePreset desiredPreset() const { return desiredPreset_; }
    const CaptureMixer& captureMixer() const { return *mixer_; }
    bool hasStream() const { return stream_ != nullptr; }

private:
    QCoro::Task<void> applyDesiredSettings();

    std::shared_ptr<devices::DeviceManager> devices_;
    std::unique_ptr<CaptureMixer> mixer_;
    std::shared_ptr<CaptureMixer::Output> stream_;
    int desiredFPS_ = 30;
    CapturePreset desiredPreset_ = CapturePreset::medium;
};

} // namespace tessaroy::streaming
