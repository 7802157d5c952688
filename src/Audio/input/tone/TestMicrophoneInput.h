// A synthetic microphone for running the built program without a sound card: a steady 1 kHz sine at
// -20 dBFS (peak 0.1) on both channels, made in real time on the host clock by a thread of its own
// that stands for the device. Each block is 1024 frames of 48 kHz float stereo, stamped with the host
// time of its first frame and handed over once its last frame is due, as a real input's would be; the
// phase runs on from block to block. Owned by the audio engine like any input; start and stop on the
// owner's thread, the handler runs on the tone's thread.
#pragma once

#include "Audio/input/AudioInput.h"
#include "Platform/Time/HostClock.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace tessaroy::audio {

class TestMicrophoneInput final : public AudioInput {
public:
    static constexpr const char* deviceName = "Test Microphone";
    static constexpr const char* deviceID = "tessaroy-test-microphone";
    static constexpr int sampleRate = 48000;
    static constexpr int blockFrameCount = 1024;
    static constexpr double toneHertz = 1000.0;
    static constexpr float peakAmplitude = 0.1f; // -20 dBFS

    explicit TestMicrophoneInput(const platform::HostClock& clock);
    ~TestMicrophoneInput() override;

    std::expected<void, AudioProcessingError> start(BlockHandler handler) override;
    void stop() override;

    // The tone's sample at a frame counted from the start of the capture.
    static float sampleAt(std::int64_t frame);

private:
    void run(std::int64_t startNanoseconds);
    AudioSampleBuffer block(std::int64_t firstFrame, std::int64_t startNanoseconds) const;

    const platform::HostClock& clock_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    BlockHandler handler_;
    std::thread thread_;
};

} // namespace tessaroy::audio
