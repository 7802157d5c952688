#include "Production/ProgramMediaTap.h"

#include "Support/EventLoop.h"

#include "Platform/Time/ManualClock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

using namespace tessaroy;
using namespace tessaroy::production;

namespace {

struct Received {
    std::mutex mutex;
    std::vector<CompositedFrame> pictures;
    std::vector<std::int64_t> soundStamps;

    std::size_t pictureCount()
    {
        std::lock_guard lock(mutex);
        return pictures.size();
    }
    std::size_t soundCount()
    {
        std::lock_guard lock(mutex);
        return soundStamps.size();
    }
};

ProgramMediaTap::Handlers handlersInto(Received& received)
{
    return {[&received](const CompositedFrame& frame) {
                std::lock_guard lock(received.mutex);
                received.pictures.push_back(frame);
            },
        [&received](const audio::AudioSampleBuffer& buffer) {
            std::lock_guard lock(received.mutex);
            received.soundStamps.push_back(buffer.presentationTime().convertScale(1'000'000'000).value);
        }};
}

platform::SharedTexture picture()
{
    return *platform::Texture::make({16, 16, platform::PixelFormat::bgra8Unorm, platform::TextureUsage::shaderRead, "test"});
}

} // namespace

TEST(ProgramMediaTap, HandsOnEveryNewPictureAndEverySoundBlockWithTheirHostTimes)
{
    platform::ManualClock clock(1'000'000'000);
    auto mailbox = std::make_shared<CompositedFrameMailbox>();
    auto sound = std::make_shared<platform::Channel<audio::AudioProcessingResult>>();
    Received received;
    ProgramMediaTap tap(mailbox, sound, clock, 30.0, handlersInto(received));

    mailbox->deliver({picture(), 1'000'000'000, 1});
    ASSERT_TRUE(test::spinUntil([&] { return received.pictureCount() == 1; }));
    const std::vector<float> silence(2048, 0.0f);
    for (const std::int64_t stamp : {990'000'000LL, 1'011'333'333LL}) {
        audio::AudioProcessingResult result;
        result.outputBuffer
            = *audio::AudioSampleBuffer::fromInterleavedFloats(silence, 48000.0, 2, {stamp, 1'000'000'000});
        sound->send(result);
    }
    sound->send(audio::AudioProcessingResult::failure(audio::AudioProcessingError(audio::AudioProcessingError::Code::processingFailed), 0));
    ASSERT_TRUE(test::spinUntil([&] { return received.soundCount() == 2; }));
    mailbox->deliver({picture(), 1'033'333'333, 2});
    ASSERT_TRUE(test::spinUntil([&] { return received.pictureCount() == 2; }));

    std::lock_guard lock(received.mutex);
    EXPECT_EQ(received.pictures[1].hostTimeNanoseconds, 1'033'333'333);
    EXPECT_EQ(received.soundStamps, (std::vector<std::int64_t> {990'000'000, 1'011'333'333}));
    EXPECT_EQ(tap.picturesHandedOn(), 2u);
    EXPECT_EQ(tap.picturesRepeated(), 0u);
}

TEST(ProgramMediaTap, RepeatsTheLastPictureWhileTheProgramStandsStill)
{
    platform::ManualClock clock(1'000'000'000);
    auto mailbox = std::make_shared<CompositedFrameMailbox>();
    Received received;
    ProgramMediaTap tap(mailbox, nullptr, clock, 30.0, handlersInto(received));
    mailbox->deliver({picture(), 1'000'000'000, 1});
    ASSERT_TRUE(test::spinUntil([&] { return received.pictureCount() == 1; }));
    // Within one and a half frames nothing is repeated.
    clock.advance(std::chrono::milliseconds(40));
    test::spinFor(std::chrono::milliseconds(30));
    EXPECT_EQ(received.pictureCount(), 1u);
    clock.advance(std::chrono::milliseconds(20));
    ASSERT_TRUE(test::spinUntil([&] { return received.pictureCount() == 2; }));

    std::lock_guard lock(received.mutex);
    EXPECT_EQ(received.pictures[1].sequence, 1u);
    EXPECT_EQ(received.pictures[1].hostTimeNanoseconds, 1'060'000'000);
    EXPECT_EQ(tap.picturesRepeated(), 1u);
}
