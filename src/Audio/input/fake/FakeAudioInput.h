// An audio input for tests, standing in for a microphone: the test decides whether start()
// succeeds and delivers blocks itself, from any thread.
#pragma once

#include "Audio/input/AudioInput.h"

#include <mutex>
#include <optional>

namespace tessaroy::audio {

class FakeAudioInput final : public AudioInput {
public:
    // Makes the next start() fail with this error.
    void failNextStart(AudioProcessingError error);

    std::expected<void, AudioProcessingError> start(BlockHandler handler) override;
    void stop() override;

    // Hands one block (or failure) to the handler, as the device thread would. False when not running.
    bool deliver(std::expected<AudioSampleBuffer, AudioProcessingError> block);
    bool isRunning() const;
    int startCount() const;

private:
    mutable std::mutex mutex_;
    BlockHandler handler_;
    std::optional<AudioProcessingError> startError_;
    int startCount_ = 0;
};

} // namespace tessaroy::audio
