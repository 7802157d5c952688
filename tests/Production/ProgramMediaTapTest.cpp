/*
 * Feeds a ProgramMediaTap by hand and checks that its two handlers get every picture and sound
 * block put in, in order and with their host times. Pictures go in through a mailbox of the
 * everyTick kind and sound through a channel, and the handlers append what they get to one record
 * under its mutex. Each delivery is followed by a spin on the record's counts before the next step
 * relies on it.
 */
#include "Production/ProgramMediaTap.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

using namespace tessaroy;
using namespace tessaroy::production;

namespace {

// Shared between the handlers and the test, so the vectors are touched only under the mutex. The
// count methods lock it themselves and must not be called while it is held: std::mutex is not
// recursive.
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
    // Both handlers keep a reference, so the record must outlive the tap. The test declares it
    // first and it is destroyed last.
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

TEST(ProgramMediaTap, HandsOnEveryTickAndEverySoundBlockWithTheirHostTimes)
{
    auto mailbox = std::make_shared<CompositedFrameMailbox>(CompositedFrameMailbox::Kind::everyTick);
    auto sound = std::make_shared<platform::Channel<audio::AudioProcessingResult>>();
    Received received;
    ProgramMediaTap tap(mailbox, sound, handlersInto(received));

    const platform::SharedTexture first = picture();
    // Three ticks at once, the last a repeat of a picture still being drawn: none is lost.
    mailbox->deliver({first, 1'000'000'000, 1, false});
    mailbox->deliver({first, 1'033'333'333, 1, false});
    mailbox->deliver({first, 1'066'666'666, 1, true});
    ASSERT_TRUE(test::spinUntil([&] { return received.pictureCount() == 3; }));
    const std::vector<float> silence(2048, 0.0f);
    for (const std::int64_t stamp : {990'000'000LL, 1'011'333'333LL}) {
        audio::AudioProcessingResult result;
        // 2048 floats in two channels are 1024 frames, or 21.333 ms at 48 kHz, which is the step
        // between the two stamps.
        result.outputBuffer
            = *audio::AudioSampleBuffer::fromInterleavedFloats(silence, 48000.0, 2, {stamp, 1'000'000'000});
        sound->send(result);
    }
    // A failed result has no sound to hand on, so the count stays at two.
    sound->send(audio::AudioProcessingResult::failure(audio::AudioProcessingError(audio::AudioProcessingError::Code::processingFailed), 0));
    ASSERT_TRUE(test::spinUntil([&] { return received.soundCount() == 2; }));
    mailbox->deliver({picture(), 1'100'000'000, 2, false});
    ASSERT_TRUE(test::spinUntil([&] { return received.pictureCount() == 4; }));

    std::lock_guard lock(received.mutex);
    std::vector<std::int64_t> stamps;
    for (const CompositedFrame& frame : received.pictures)
        stamps.push_back(frame.hostTimeNanoseconds);
    EXPECT_EQ(
        stamps, (std::vector<std::int64_t> {1'000'000'000, 1'033'333'333, 1'066'666'666, 1'100'000'000}));
    EXPECT_EQ(received.soundStamps, (std::vector<std::int64_t> {990'000'000, 1'011'333'333}));
    EXPECT_EQ(tap.picturesHandedOn(), 4u);
    EXPECT_EQ(tap.picturesRepeated(), 1u);
    EXPECT_EQ(tap.picturesDropped(), 0u);
}
