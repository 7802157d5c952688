#include "Audio/input/tone/TestMicrophoneInput.h"

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include <pthread.h>

namespace tessaroy::audio {

namespace {

constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;
// A whole number of periods fits in this many frames, so the phase comes from the frame number alone
// and never drifts however long the capture runs.
constexpr std::int64_t framesPerPeriod
    = std::int64_t(TestMicrophoneInput::sampleRate / TestMicrophoneInput::toneHertz);
static_assert(framesPerPeriod * TestMicrophoneInput::toneHertz == TestMicrophoneInput::sampleRate);
// A device that falls this far behind (a stopped process) loses what it missed rather than flooding
// the engine with it, as a real one overruns.
constexpr std::int64_t maximumCatchUpFrames = TestMicrophoneInput::sampleRate;

std::int64_t frameTime(std::int64_t startNanoseconds, std::int64_t frame)
{
    return startNanoseconds + frame * nanosecondsPerSecond / TestMicrophoneInput::sampleRate;
}

} // namespace

TestMicrophoneInput::TestMicrophoneInput(const platform::HostClock& clock)
    : clock_(clock)
{
}

TestMicrophoneInput::~TestMicrophoneInput()
{
    stop();
}

float TestMicrophoneInput::sampleAt(std::int64_t frame)
{
    const double phase = double(frame % framesPerPeriod) / double(framesPerPeriod);
    return peakAmplitude * float(std::sin(2.0 * std::numbers::pi * phase));
}

std::expected<void, AudioProcessingError> TestMicrophoneInput::start(BlockHandler handler)
{
    stop();
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
        handler_ = std::move(handler);
    }
    thread_ = std::thread([this, startNanoseconds = clock_.nowNanoseconds()] { run(startNanoseconds); });
    pthread_setname_np(thread_.native_handle(), "test.microphone");
    return {};
}

void TestMicrophoneInput::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        handler_ = nullptr;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

AudioSampleBuffer TestMicrophoneInput::block(std::int64_t firstFrame, std::int64_t startNanoseconds) const
{
    std::vector<float> samples(std::size_t(blockFrameCount) * 2);
    for (int frame = 0; frame < blockFrameCount; ++frame)
        samples[2 * std::size_t(frame)] = samples[2 * std::size_t(frame) + 1] = sampleAt(firstFrame + frame);
    return *AudioSampleBuffer::fromInterleavedFloats(samples, sampleRate, 2,
        platform::MediaTime(frameTime(startNanoseconds, firstFrame), nanosecondsPerSecond));
}

void TestMicrophoneInput::run(std::int64_t startNanoseconds)
{
    // A quarter of a block: blocks leave close to when they are due, as a device's period would.
    constexpr auto poll = std::chrono::microseconds(5333);
    std::int64_t nextFrame = 0;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const std::int64_t dueFrames
            = (clock_.nowNanoseconds() - startNanoseconds) * sampleRate / nanosecondsPerSecond;
        if (dueFrames - nextFrame > maximumCatchUpFrames)
            nextFrame = dueFrames - dueFrames % blockFrameCount;
        for (; !stopping_ && nextFrame + blockFrameCount <= dueFrames; nextFrame += blockFrameCount)
            handler_(block(nextFrame, startNanoseconds));
        wake_.wait_for(lock, poll, [this] { return stopping_; });
    }
}

} // namespace tessaroy::audio
