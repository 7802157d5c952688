/*
 * Remembers the wanted rate and preset and carries them to the attached camera through the device
 * manager. The two setters store their value and then call applyFormat, which does nothing without
 * a session; attachVideo does not call it, so values set beforehand reach a new camera with the
 * next setter call. `session_` and `cameraFrames_` are set and cleared together, while `camera_`
 * outlasts them after a stop.
 */
#include "Streaming/CaptureMixer.h"

#include "Platform/Log/Console.h"

#include <QString>

#include <algorithm>

namespace tessaroy::streaming {

namespace {

devices::DeviceError noDevices()
{
    return devices::DeviceError {platform::CaptureError::deviceNotFound};
}

} // namespace

CaptureMixer::CaptureMixer(std::shared_ptr<devices::DeviceManager> devices)
    : devices_(std::move(devices))
{
}

QCoro::Task<void> CaptureMixer::setFrameRate(double framesPerSecond)
{
    frameRate_ = framesPerSecond;
    co_await applyFormat();
}

QCoro::Task<void> CaptureMixer::setSessionPreset(CapturePreset preset)
{
    preset_ = preset;
    co_await applyFormat();
}

void CaptureMixer::addOutput(std::shared_ptr<Output> output)
{
    outputs_.push_back(std::move(output));
}

QCoro::Task<std::expected<void, devices::DeviceError>> CaptureMixer::attachVideo(
    std::optional<devices::CameraDeviceInfo> camera)
{
    // The earlier camera is let go before the new one is opened, so a failed attach leaves the
    // mixer with no camera rather than the old one.
    session_.reset();
    cameraFrames_.reset();
    camera_.reset();
    if (!camera)
        co_return std::expected<void, devices::DeviceError> {};
    if (!devices_)
        co_return std::unexpected(noDevices());
    auto opened = co_await devices_->createCameraCaptureSession(camera->deviceID);
    if (!opened)
        co_return std::unexpected(opened.error());
    // No wait lies between these three assignments, so a session is not seen without its camera;
    // applyFormat relies on that when it reads `camera_` unchecked.
    session_ = std::move(opened->session);
    cameraFrames_ = std::move(opened->samples);
    camera_ = std::move(camera);
    co_return std::expected<void, devices::DeviceError> {};
}

std::expected<void, devices::DeviceError> CaptureMixer::attachAudio(
    std::optional<devices::AudioDeviceInfo> microphone)
{
    // Notes the choice and opens nothing, so there is no failure to report.
    microphone_ = std::move(microphone);
    return {};
}

QCoro::Task<void> CaptureMixer::stopCapturing()
{
    if (session_)
        co_await session_->stop();
    session_.reset();
    cameraFrames_.reset();
}

void CaptureMixer::append(const platform::CameraSampleBuffer& sample)
{
    // Outputs are called in the order they were added and without a null test, so null must not be
    // added; one added twice gets each picture twice.
    for (const auto& output : outputs_)
        output->send(sample);
}

std::optional<std::string> CaptureMixer::videoDeviceID() const
{
    return camera_ ? std::optional(camera_->deviceID) : std::nullopt;
}

std::optional<std::string> CaptureMixer::audioDeviceID() const
{
    return microphone_ ? std::optional(microphone_->deviceID) : std::nullopt;
}

QCoro::Task<void> CaptureMixer::applyFormat()
{
    if (!session_ || !devices_)
        co_return;
    // A copy, since `camera_` may be replaced while the configuring below is awaited.
    const std::string deviceID = camera_->deviceID;
    // Another consumer of the camera (a bus, a feed) would see its picture change under it.
    if (devices_->captureWorld().hub.attachmentCount(deviceID) != 1)
        co_return;
    const auto [width, height] = captureSize(preset_);
    const auto& formats = camera_->supportedFormats;
    // The size has to match exactly, and the first such format wins. With preset high and a camera
    // that lists 640x480 and 1920x1080, nothing matches 1280x720, so `size` stays empty and the
    // rate is passed without a size.
    const auto format = std::ranges::find_if(formats, [width, height](const devices::VideoFormatInfo& f) {
        return f.dimensions.width == width && f.dimensions.height == height;
    });
    std::optional<devices::VideoFormatInfo> size;
    if (format != formats.end())
        size = *format;
    // A refusal is printed and goes no further: frameRate() and sessionPreset() keep telling what
    // was asked for, not what the camera took.
    const auto applied = co_await devices_->configureCameraDevice(deviceID, size, frameRate_);
    if (!applied)
        platform::console(QStringLiteral("🎥 Camera keeps its format: ")
            + QString::fromStdString(applied.error().localizedDescription()));
}

} // namespace tessaroy::streaming
