// The camera path's capture side: holds the camera attached to it as a capture session of the
// device layer (so the camera is still opened once, through the capture hub), the microphone
// attached to it, the frame rate and capture preset it was asked for, and the outputs it was
// given, which receive the pictures appended to it. The rate and the preset's capture size are
// set on the attached camera only while this mixer is the camera's sole consumer, so a camera
// that is also on a bus keeps the format its other consumers see. Audio is only recorded: the
// audio engine alone opens a microphone.
//
// Owned by a MediaMixer; main thread only. Device work runs on the device manager's executor and
// is awaited.
#pragma once

#include "Devices/AudioDeviceInfo.h"
#include "Devices/CameraCaptureSession.h"
#include "Devices/CameraDeviceInfo.h"
#include "Devices/DeviceError.h"
#include "Devices/DeviceManager.h"
#include "Streaming/CapturePreset.h"

#include <qcoro/qcorotask.h>

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaroy::streaming {

class CaptureMixer {
public:
    using Output = platform::CameraCaptureHub::FrameChannel;

    // Without devices no camera can be attached.
    explicit CaptureMixer(std::shared_ptr<devices::DeviceManager> devices);
    // Where the next camera is attached from.
    void useDevices(std::shared_ptr<devices::DeviceManager> devices) { devices_ = std::move(devices); }

    QCoro::Task<void> setFrameRate(double framesPerSecond);
    QCoro::Task<void> setSessionPreset(CapturePreset preset);
    void addOutput(std::shared_ptr<Output> output);
    // Attaches the camera in place of the one before; none detaches.
    QCoro::Task<std::expected<void, devices::DeviceError>> attachVideo(
        std::optional<devices::CameraDeviceInfo> camera);
    std::expected<void, devices::DeviceError> attachAudio(std::optional<devices::AudioDeviceInfo> microphone);
    // Ends the camera's capture; the camera stays named until it is detached.
    QCoro::Task<void> stopCapturing();
    // Hands a picture to every output.
    void append(const platform::CameraSampleBuffer& sample);

    double frameRate() const { return frameRate_; }
    CapturePreset sessionPreset() const { return preset_; }
    std::optional<std::string> videoDeviceID() const;
    std::optional<std::string> audioDeviceID() const;
    bool isCapturing() const { return session_ != nullptr; }
    // The attached camera's pictures; null while nothing captures.
    const std::shared_ptr<Output>& cameraFrames() const { return cameraFrames_; }
    const std::vector<std::shared_ptr<Output>>& outputs() const { return outputs_; }

private:
    QCoro::Task<void> applyFormat();

    std::shared_ptr<devices::DeviceManager> devices_;
    double frameRate_ = 30;
    CapturePreset preset_ = CapturePreset::medium;
    std::optional<devices::CameraDeviceInfo> camera_;
    std::optional<devices::AudioDeviceInfo> microphone_;
    std::shared_ptr<devices::CameraCaptureSession> session_;
    std::shared_ptr<Output> cameraFrames_;
    std::vector<std::shared_ptr<Output>> outputs_;
};

} // namespace tessaroy::streaming
