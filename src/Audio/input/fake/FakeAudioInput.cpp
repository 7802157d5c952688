/*
 * Treats a stored handler as the running state: start() sets it, stop() clears it and deliver()
 * calls through it, all under one mutex.
 */
#include "Audio/input/fake/FakeAudioInput.h"

namespace tessaroy::audio {

void FakeAudioInput::failNextStart(AudioProcessingError error)
{
    std::lock_guard lock(mutex_);
    startError_ = std::move(error);
}

std::expected<void, AudioProcessingError> FakeAudioInput::start(BlockHandler handler)
{
    std::lock_guard lock(mutex_);
    // Failed starts count as well. The injected error is used up by one call, so the start after
    // it succeeds unless failNextStart() runs again.
    ++startCount_;
    if (startError_) {
        AudioProcessingError error = std::move(*startError_);
        startError_.reset();
        return std::unexpected(std::move(error));
    }
    handler_ = std::move(handler);
    return {};
}

void FakeAudioInput::stop()
{
    std::lock_guard lock(mutex_);
    handler_ = nullptr;
}

bool FakeAudioInput::deliver(std::expected<AudioSampleBuffer, AudioProcessingError> block)
{
    // Held while delivering, so stop() waits for a block in flight as a device thread's would.
    std::lock_guard lock(mutex_);
    if (!handler_)
        return false;
    // The mutex is held and not recursive, so a handler must not call back into this object.
    handler_(std::move(block));
    return true;
}

bool FakeAudioInput::isRunning() const
{
    std::lock_guard lock(mutex_);
    return bool(handler_);
}

int FakeAudioInput::startCount() const
{
    std::lock_guard lock(mutex_);
    return startCount_;
}

} // namespace tessaroy::audio
