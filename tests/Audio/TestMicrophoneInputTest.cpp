#include "Audio/input/tone/TestMicrophoneInput.h"
#include "Audio/AudioEngine.h"
#include "Platform/Time/ManualClock.h"
#include "StreamWaiting.h"
#include "Support/EventLoop.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

using namespace tessaroy::audio;
using namespace std::chrono_literals;
using tessaroy::platform::ManualClock;

namespace {

constexpr std::int64_t startNanoseconds = 7'000'000'000;
// One block of 1024 frames at 48 kHz.
constexpr auto blockDuration = std::chrono::nanoseconds(21'333'334);

// What the tone's thread hands over, kept for the test's thread.
class ReceivedBlocks {
public:
    AudioInput::BlockHandler handler()
    {
        return [this](std::expected<AudioSampleBuffer, AudioProcessingError> block) {
            std::lock_guard lock(mutex_);
            blocks_.push_back(std::move(block));
        };
    }
    std::size_t count()
    {
        std::lock_guard lock(mutex_);
        return blocks_.size();
    }
    std::vector<std::expected<AudioSampleBuffer, AudioProcessingError>> take()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(blocks_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::expected<AudioSampleBuffer, AudioProcessingError>> blocks_;
};

// Waits until `count` blocks came, then a little longer to see that no more do.
std::vector<AudioSampleBuffer> exactly(ReceivedBlocks& received, std::size_t count)
{
    EXPECT_TRUE(tessaroy::test::spinUntil([&] { return received.count() >= count; }));
    tessaroy::test::spinFor(30ms);
    std::vector<AudioSampleBuffer> blocks;
    for (auto& block : received.take()) {
        EXPECT_TRUE(block);
        if (block)
            blocks.push_back(*block);
    }
    EXPECT_EQ(blocks.size(), count);
    return blocks;
}

std::int64_t nanosecondsOf(const AudioSampleBuffer& block)
{
    return block.presentationTime().convertScale(1'000'000'000).value;
}

TEST(TestMicrophoneInputTest, MakesAOneKilohertzToneAtMinus20dBFSInBlocksStampedOnTheHostClock)
{
    ManualClock clock(startNanoseconds);
    TestMicrophoneInput input(clock);
    ReceivedBlocks received;
    ASSERT_TRUE(input.start(received.handler()));

    // A block leaves only once its last frame is due, so a block and a half gives one.
    clock.advance(blockDuration + blockDuration / 2);
    std::vector<AudioSampleBuffer> blocks = exactly(received, 1);
    clock.advance(blockDuration + blockDuration / 2);
    for (AudioSampleBuffer& block : exactly(received, 2))
        blocks.push_back(std::move(block));
    ASSERT_EQ(blocks.size(), 3u);

    std::vector<float> left;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        const AudioSampleBuffer& block = blocks[i];
        const AudioStreamDescription layout = block.effectiveDescription();
        EXPECT_EQ(layout.sampleRate, 48000.0);
        EXPECT_EQ(layout.channelCount, 2);
        EXPECT_EQ(block.frameCount(), 1024);
        // The host time of the block's first frame, counted from the start.
        EXPECT_NEAR(
            double(nanosecondsOf(block)), double(startNanoseconds) + double(i) * 1024 * 1e9 / 48000, 1.0);
        const std::vector<float> samples = block.interleavedFloats();
        double sumOfSquares = 0;
        float peak = 0;
        for (std::size_t s = 0; s + 1 < samples.size(); s += 2) {
            EXPECT_EQ(samples[s], samples[s + 1]);
            left.push_back(samples[s]);
            sumOfSquares += double(samples[s]) * samples[s];
            peak = std::max(peak, std::fabs(samples[s]));
        }
        EXPECT_NEAR(20 * std::log10(peak), -20.0, 0.01);
        EXPECT_NEAR(20 * std::log10(std::sqrt(sumOfSquares / 1024)), -23.01, 0.05);
    }

    // 1 kHz: one period from one rising zero crossing to the next. Continuous phase: across the block
    // joints too, every sample follows from the two before it as a 1 kHz sine's do.
    std::vector<std::size_t> rising;
    for (std::size_t n = 1; n < left.size(); ++n)
        if (left[n - 1] < 0 && left[n] >= 0)
            rising.push_back(n);
    ASSERT_GE(rising.size(), 60u);
    EXPECT_NEAR(double(rising.size() - 1) * 48000 / double(rising.back() - rising.front()), 1000.0, 0.5);
    const double twoCos = 2 * std::cos(2 * std::numbers::pi * 1000 / 48000);
    double worst = 0;
    for (std::size_t n = 1; n + 1 < left.size(); ++n)
        worst = std::max(worst, std::fabs(left[n + 1] - twoCos * left[n] + left[n - 1]));
    EXPECT_LT(worst, 1e-6);
}

TEST(TestMicrophoneInputTest, StopsLikeADeviceAndStartsAgainFromItsNewStart)
{
    ManualClock clock(startNanoseconds);
    TestMicrophoneInput input(clock);
    ReceivedBlocks received;
    ASSERT_TRUE(input.start(received.handler()));
    clock.advance(blockDuration);
    exactly(received, 1);

    input.stop();
    clock.advance(10 * blockDuration);
    exactly(received, 0);

    const std::int64_t restart = clock.nowNanoseconds();
    ASSERT_TRUE(input.start(received.handler()));
    clock.advance(blockDuration);
    const std::vector<AudioSampleBuffer> blocks = exactly(received, 1);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(nanosecondsOf(blocks[0]), restart);
    EXPECT_EQ(blocks[0].interleavedFloats()[0], 0.0f); // a new capture starts at phase zero
}

TEST(TestMicrophoneInputTest, IsOpenedOnceByTheEngineAndFannedOutToEveryConsumer)
{
    ManualClock clock(startNanoseconds);
    int openings = 0;
    AudioEngine engine(
        [&]() -> std::unique_ptr<AudioInput> {
            ++openings;
            return std::make_unique<TestMicrophoneInput>(clock);
        },
        clock);
    auto program = QCoro::waitFor(engine.startMicrophoneCapture());
    auto recorder = QCoro::waitFor(engine.startMicrophoneCapture());
    ASSERT_TRUE(program && recorder);
    EXPECT_EQ(openings, 1);

    clock.advance(blockDuration);
    for (const auto& consumer : {program->results, recorder->results}) {
        const auto result = tessaroy::audio::test::nextValue(consumer);
        ASSERT_TRUE(result && result->outputBuffer);
        EXPECT_EQ(nanosecondsOf(*result->outputBuffer), startNanoseconds);
        // The engine's microphone source is centred at unity: -3 dB a side.
        EXPECT_NEAR(result->peakLevel, 0.1f * std::numbers::sqrt2_v<float> / 2, 1e-4f);
    }

    // The recorder stopping leaves the program's stream running on the same device.
    QCoro::waitFor(engine.stopMicrophoneCapture(recorder->results));
    EXPECT_TRUE(tessaroy::audio::test::endsWithoutMore(recorder->results));
    clock.advance(blockDuration);
    const auto next = tessaroy::audio::test::nextValue(program->results);
    ASSERT_TRUE(next && next->outputBuffer);
    EXPECT_NEAR(double(nanosecondsOf(*next->outputBuffer)), startNanoseconds + 1024 * 1e9 / 48000, 1.0);
    EXPECT_EQ(openings, 1);
    QCoro::waitFor(engine.stopMicrophoneCapture(program->results));
    EXPECT_TRUE(tessaroy::audio::test::endsWithoutMore(program->results));
}

} // namespace
