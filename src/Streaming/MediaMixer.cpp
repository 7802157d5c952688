/*
 * Passes camera and microphone work on to one CaptureMixer and remembers what was asked of it. The
 * setters store a value before they await the mixer, so applyDesiredSettings() can repeat it once
 * an output or a camera was added or the mixer was replaced. The device manager is kept for the
 * same end: resetForProgramMirror() builds the next mixer on it.
 */
#include "Streaming/MediaMixer.h"

namespace tessaroy::streaming {

MediaMixer::MediaMixer()
    : mixer_(std::make_unique<CaptureMixer>(nullptr))
{
}

void MediaMixer::captureFrom(std::shared_ptr<devices::DeviceManager> devices)
{
    devices_ = devices;
    mixer_->useDevices(std::move(devices));
}

QCoro::Task<void> MediaMixer::setFrameRate(int framesPerSecond)
{
    desiredFPS_ = framesPerSecond;
    co_await mixer_->setFrameRate(framesPerSecond);
}

QCoro::Task<void> MediaMixer::setSessionPreset(CapturePreset preset)
{
    desiredPreset_ = preset;
    co_await mixer_->setSessionPreset(preset);
}

QCoro::Task<void> MediaMixer::addOutput(std::shared_ptr<CaptureMixer::Output> stream)
{
    // Copied first, since the next line moves the pointer away.
    stream_ = stream;
    mixer_->addOutput(std::move(stream));
    co_await applyDesiredSettings();
}

QCoro::Task<std::expected<void, devices::DeviceError>> MediaMixer::attachVideo(
    devices::CameraDeviceInfo camera)
{
    auto attached = co_await mixer_->attachVideo(std::move(camera));
    if (!attached)
        co_return attached;
    co_await applyDesiredSettings();
    co_return attached;
}

std::expected<void, devices::DeviceError> MediaMixer::attachAudio(
    std::optional<devices::AudioDeviceInfo> microphone)
{
    return mixer_->attachAudio(std::move(microphone));
}

void MediaMixer::stopAllAudioCapture()
{
    // Nothing to report: detaching cannot leave a microphone attached.
    (void)mixer_->attachAudio(std::nullopt);
}

QCoro::Task<void> MediaMixer::stopAllVideoCapture()
{
    co_await mixer_->stopCapturing();
    (void)co_await mixer_->attachVideo(std::nullopt);
}

QCoro::Task<void> MediaMixer::resetForProgramMirror()
{
    // The new mixer is built before the old one is destroyed, and it has none of the values set
    // earlier until the next line repeats them.
    mixer_ = std::make_unique<CaptureMixer>(devices_);
    co_await applyDesiredSettings();
}

void MediaMixer::appendVideoSampleBuffer(const platform::CameraSampleBuffer& sample)
{
    mixer_->append(sample);
}

QCoro::Task<void> MediaMixer::applyDesiredSettings()
{
    co_await mixer_->setFrameRate(desiredFPS_);
    co_await mixer_->setSessionPreset(desiredPreset_);
}

} // namespace tessaroy::streaming
