/*
 * Drives FrameProcessor the way its callers do: open a stream under an id, submit frames to that
 * id, and read the results from the stream. Chains are built from test effects, one whose level
 * can be read back from the output pixels and one that blocks the queue until a gate opens.
 * Together the tests cover the order of results, edits of a running chain, overtaken and refused
 * frames, statistics and the ending of streams. Most go through the fixture, which gives each test
 * its own processor and manual clock.
 */
#include "Audio/FrameProcessor.h"
#include "Effects/TestEffects.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Time/ManualClock.h"
#include "StreamWaiting.h"

#include <gtest/gtest.h>

#include <future>

using namespace tessaroy;
using namespace tessaroy::audio;
using effects::sample::Bgra;
using effects::sample::FillTestEffect;
using platform::MediaTime;

namespace {

// The level shows up directly in the output, 100 as {100, 100, 100, 255}, so a single pixel tells
// which chain and which setting a frame went through.
std::shared_ptr<effects::EffectChain> fillChain(float level)
{
    auto chain = effects::EffectChain::make(QStringLiteral("Program"));
    auto effect = effects::makeEffect<FillTestEffect>();
    effect->setParameterValue("level", level);
    chain->addEffect(effect);
    return chain;
}

// Holds every frame's work until the test opens its gate, as a chain far slower than its source would.
class GatedTestEffect : public effects::BaseVideoEffect {
public:
    explicit GatedTestEffect(std::shared_future<void> gate)
        : BaseVideoEffect("Test Gate", effects::EffectCategory::stylize, "hourglass")
        , gate_(std::move(gate))
    {
    }

    platform::SharedTexture encode(const effects::EffectRenderState&, const platform::SharedTexture& input,
        const platform::SharedTexture&, platform::CommandBuffer& commandBuffer,
        const platform::Device&) const override
    {
        // The wait is part of the command buffer's work and not of encode, so submitting goes on
        // while the queue stands still. The work holds its own copy of the shared future, and once
        // the gate is open later frames pass without waiting.
        commandBuffer.encode([gate = gate_]() -> std::expected<void, platform::GfxError> {
            gate.wait();
            return {};
        });
        return input;
    }

private:
    std::shared_future<void> gate_;
};

// Never written to; the tests expect such a frame to read {0, 0, 0, 0} when no chain touches it.
platform::SharedPixelBuffer bgraFrame()
{
    return *platform::PixelBuffer::make(platform::PixelBufferFormat::bgra8, 16, 8);
}

// The pixels of a result once its work is done.
Bgra firstPixel(const ProcessingResult& result)
{
    // Frames passed through without a chain carry no completion, and their pixels can be read at
    // once.
    if (result.completion)
        result.completion->waitUntilCompleted();
    return effects::sample::pixelAt(*result.outputTexture, 0, 0);
}

class FrameProcessorTest : public ::testing::Test {
protected:
    FrameProcessorTest()
        : processor(std::move(*FrameProcessor::make(platform::Device::systemDefault(), clock)))
    {
    }

    FrameProcessor::ResultStream open(const QString& id, effects::SharedEffectChain chain = nullptr)
    {
        return QCoro::waitFor(processor->createFrameStream(id, std::move(chain)));
    }
    void submit(const platform::SharedPixelBuffer& frame, const QString& id, std::int64_t time = 0)
    {
        // ASSERT leaves only this helper, so after a failed submit the test itself carries on.
        ASSERT_TRUE(QCoro::waitFor(processor->submitFrame(frame, id, MediaTime(time, 600))));
    }
    ProcessingResult next(const FrameProcessor::ResultStream& stream)
    {
        auto result = audio::test::nextValue(stream);
        // EXPECT because ASSERT needs a function that returns void. On failure the caller gets an
        // empty result, which has no texture.
        EXPECT_TRUE(result);
        EXPECT_TRUE(result && !result->error);
        return result ? std::move(*result) : ProcessingResult {};
    }

    // Must stay above the processor, whose construction uses it.
    platform::ManualClock clock;
    std::unique_ptr<FrameProcessor> processor;
};

// All 30 frames are submitted before the first is read, so none may be overtaken when there is no
// chain. The result must be the very texture submitted, not a copy, and has no work to wait for.
TEST_F(FrameProcessorTest, PassesFramesThroughInSubmissionOrderWithoutAChain)
{
    auto stream = open("program");
    std::vector<platform::SharedTexture> submitted;
    for (int i = 0; i < 30; ++i) {
        submitted.push_back(effects::sample::makeSolidTexture(4, 4, {std::uint8_t(i), 0, 0, 255}));
        ASSERT_TRUE(QCoro::waitFor(processor->submitTexture(submitted.back(), "program", MediaTime(i, 30))));
    }
    for (int i = 0; i < 30; ++i) {
        ProcessingResult result = next(stream);
        EXPECT_EQ(result.outputTexture, submitted[std::size_t(i)]) << i;
        EXPECT_FALSE(result.completion);
        EXPECT_GE(result.processingTime, 0.0);
    }
}

TEST_F(FrameProcessorTest, RunsTheChainAndFollowsItsEditsAndReplacements)
{
    auto chain = fillChain(100);
    auto stream = open("program", chain);
    const auto frame = bgraFrame();
    submit(frame, "program");
    EXPECT_EQ(firstPixel(next(stream)), (Bgra {100, 100, 100, 255}));

    // An edit of an effect in the chain reaches the next frame.
    chain->effects.get().front()->setParameterValue("level", 40);
    // The stream was opened with this same chain object, so the edit needs no call to
    // updateEffectChain.
    submit(frame, "program");
    EXPECT_EQ(firstPixel(next(stream)), (Bgra {40, 40, 40, 255}));

    QCoro::waitFor(processor->updateEffectChain("program", fillChain(220)));
    submit(frame, "program");
    EXPECT_EQ(firstPixel(next(stream)), (Bgra {220, 220, 220, 255}));

    QCoro::waitFor(processor->updateEffectChain("program", nullptr));
    submit(frame, "program");
    ProcessingResult passed = next(stream);
    // Taking the chain away must give back the submitted pixel buffer itself, wrapped in a
    // texture.
    EXPECT_EQ(passed.outputTexture->pixelBuffer(), frame);
    EXPECT_EQ(firstPixel(passed), (Bgra {0, 0, 0, 0}));
}

TEST_F(FrameProcessorTest, AChainSlowerThanItsSourceKeepsOnlyTheNewestFrameWaiting)
{
    // Until this promise is fulfilled no frame's work can finish, which makes the count of
    // overtaken frames below exact rather than a matter of timing.
    std::promise<void> gate;
    auto chain = effects::EffectChain::make(QStringLiteral("Slow"));
    chain->addEffect(effects::makeEffect<GatedTestEffect>(gate.get_future().share()));
    auto stream = open("program", chain);
    // The total is static and other processors may have added to it, so only the difference is
    // tested.
    const std::uint64_t overtakenBefore = FrameProcessor::overtakenFrameTotal();
    // EXPECT rather than ASSERT until the gate is open: a closed gate would hold the queue for good.
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(QCoro::waitFor(
            processor->submitTexture(effects::sample::makeSolidTexture(4, 4, {std::uint8_t(i), 0, 0, 255}),
                "program", MediaTime(i, 30))));
    }
    // Three frames wait on the queue; of the seven that came meanwhile only the newest is kept.
    EXPECT_EQ(FrameProcessor::overtakenFrameTotal() - overtakenBefore, 6u);
    gate.set_value();
    // Frames 0, 1 and 2 were already on the queue and frame 3 waited; 4 to 9 then each replaced
    // the one waiting, which makes 6 overtaken and leaves 9.
    for (const int expected : {0, 1, 2, 9})
        EXPECT_EQ(firstPixel(next(stream))[0], expected);
    QCoro::waitFor(processor->stopFrameStream("program"));
    ASSERT_TRUE(audio::test::endsWithoutMore(stream));
    // Read after the stream has ended, since the statistics do not include a stream that is still
    // open.
    EXPECT_EQ(QCoro::waitFor(processor->getStats()).overtakenFrames, 6);
}

TEST_F(FrameProcessorTest, ReopeningEndsTheFirstStream)
{
    auto first = open("program", fillChain(10));
    auto second = open("program");
    EXPECT_TRUE(audio::test::endsWithoutMore(first));
    submit(bgraFrame(), "program");
    // The first stream's chain would have given 10 in the colours; zeros show that the reopened
    // stream has no chain.
    EXPECT_EQ(firstPixel(next(second)), (Bgra {0, 0, 0, 0}));
}

TEST_F(FrameProcessorTest, RefusesFramesItCannotTakeAndDropsThoseWithoutAStream)
{
    // The helper asserts success, so a frame for an unknown id is accepted and dropped without an
    // error.
    submit(bgraFrame(), "never-opened");
    auto stream = open("program");
    auto nv12 = QCoro::waitFor(processor->submitFrame(
        *platform::PixelBuffer::make(platform::PixelBufferFormat::nv12VideoRange, 16, 8), "program",
        MediaTime(0, 1)));
    ASSERT_FALSE(nv12);
    EXPECT_EQ(nv12.error().code(), ProcessingError::Code::textureCreationFailed);
    platform::CancellationSource cancelled;
    cancelled.cancel();
    auto refused
        = QCoro::waitFor(processor->submitFrame(bgraFrame(), "program", MediaTime(0, 1), cancelled.token()));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code(), ProcessingError::Code::cancelled);
    QCoro::waitFor(processor->stopFrameStream("program"));
    // Neither refused frame may have left a result behind, not even one that carries an error.
    EXPECT_TRUE(audio::test::endsWithoutMore(stream));
}

TEST_F(FrameProcessorTest, StatisticsComeFromTheStreamThatEnded)
{
    EXPECT_EQ(QCoro::waitFor(processor->getStats()), ProcessingStats {});
    auto program = open("program", fillChain(50));
    auto preview = open("preview");
    for (int i = 0; i < 5; ++i) {
        submit(bgraFrame(), "program", i);
        next(program);
    }
    // Five frames are done by now, but the numbers stay empty until their stream ends.
    EXPECT_EQ(QCoro::waitFor(processor->getStats()), ProcessingStats {});
    QCoro::waitFor(processor->stopFrameStream("program"));
    ASSERT_TRUE(audio::test::endsWithoutMore(program));
    // The leading 5 matches the frames read from the stream. This test does not advance the manual
    // clock, so time measured on it is 0.0.
    EXPECT_EQ(QCoro::waitFor(processor->getStats()), (ProcessingStats {5, 0.0, 0, 1, 0}));
    QCoro::waitFor(processor->resetStats());
    EXPECT_EQ(QCoro::waitFor(processor->getStats()), ProcessingStats {});
}

TEST_F(FrameProcessorTest, NeedsADevice)
{
    auto made = FrameProcessor::make(nullptr, clock);
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().code(), ProcessingError::Code::metalDeviceUnavailable);
}

TEST(FrameProcessorShutdown, DestroyingTheProcessorEndsEveryOpenStream)
{
    platform::ManualClock clock;
    // Lives outside the inner block so that the streams can still be read after the processor is
    // gone.
    std::vector<FrameProcessor::ResultStream> streams;
    {
        auto processor = std::move(*FrameProcessor::make(platform::Device::systemDefault(), clock));
        streams.push_back(QCoro::waitFor(processor->createFrameStream("program", fillChain(1))));
        streams.push_back(QCoro::waitFor(processor->createFrameStream("preview", nullptr)));
    }
    for (const auto& stream : streams)
        EXPECT_TRUE(audio::test::endsWithoutMore(stream));
}

} // namespace
