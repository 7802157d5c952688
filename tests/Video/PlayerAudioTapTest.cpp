/*
 * Feeds the tap in two ways: with hand-made blocks, where kept samples and levels are known
 * exactly, and through a real player, where only rough levels can be expected. The player tests
 * also cover lifetime in both orders, the player going before the tap and the tap before the
 * player.
 */
#include "Video/PlayerAudioTap.h"

#include "Platform/Media/MediaFixture.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tessaroy;
using video::PlayerAudioTap;

TEST(PlayerAudioTap, KeepsTwoChannelsAndTheirLevels)
{
    // The levels follow from the two kept channels alone. Mono 0.5, -0.25 gives sqrt((0.25 +
    // 0.0625) / 2) = 0.3953. With six channels, sqrt((0.01 + 0.04) / 2) = 0.1581 and the peak is
    // 0.2, so the 0.9 samples count for nothing.
    const struct {
        const char* name;
        int channels;
        std::vector<float> samples; // interleaved
        std::vector<float> kept;
        float rms;
        float peak;
    } cases[] = {
        {"full-scale square", 2, {1, -1, -1, 1, 1, -1}, {1, -1, -1, 1, 1, -1}, 1.0f, 1.0f},
        {"silence", 2, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f, 0.0f},
        {"mono repeats left as right", 1, {0.5f, -0.25f}, {0.5f, 0.5f, -0.25f, -0.25f}, 0.39528471f, 0.5f},
        {"six channels keep the first two", 6, {0.1f, 0.2f, 0.9f, 0.9f, 0.9f, 0.9f}, {0.1f, 0.2f},
            0.15811388f, 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tap for each case, since the next two checks need one that has heard nothing.
        PlayerAudioTap tap;
        EXPECT_FALSE(tap.fetchLatestInterleavedBuffer());
        EXPECT_EQ(tap.rms(), 0.0f);
        // A frame is one sample per channel: six samples are three frames in stereo but one frame
        // in six channels.
        const int frames = int(c.samples.size()) / c.channels;
        tap.process(platform::AudioTapBlock {c.samples.data(), frames, c.channels, 48000, 0});
        const auto block = tap.fetchLatestInterleavedBuffer();
        ASSERT_TRUE(block);
        EXPECT_EQ(block->samples, c.kept);
        EXPECT_EQ(block->frameCount, frames);
        EXPECT_EQ(block->channelCount, 2);
        EXPECT_EQ(block->sampleRate, 48000);
        EXPECT_FLOAT_EQ(tap.rms(), c.rms);
        EXPECT_FLOAT_EQ(tap.peak(), c.peak);
        // This is the source's channel count, 1 or 6 for instance, although the block handed out
        // is always stereo here.
        EXPECT_EQ(tap.channels(), c.channels);
        // Fetching does not consume.
        EXPECT_EQ(tap.fetchLatestInterleavedBuffer()->samples, c.kept);
    }
}

TEST(PlayerAudioTap, HearsAPlayingFileAndLetsGoOfIt)
{
    auto player = std::make_shared<platform::MediaPlayer>(test::MediaFixture::h264Aac().toStdString());
    auto tap = std::make_unique<PlayerAudioTap>(player);
    player->play();
    // The fixture's tone peaks at about 0.088 a side; the first block heard may start in silence.
    ASSERT_TRUE(test::spinUntil([&] { return tap->peak() > 0.05f; }));
    EXPECT_GT(tap->rms(), 0.02f);
    EXPECT_EQ(tap->sampleRate(), 48000);
    const auto block = tap->fetchLatestInterleavedBuffer();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->samples.size(), std::size_t(block->frameCount) * 2);

    // Neither keeps the other alive: the player goes when its owner lets go, with the tap still there.
    std::weak_ptr<platform::MediaPlayer> watched = player;
    // This drops the only strong reference the test holds, so a tap owning the player would keep
    // it from expiring.
    player.reset();
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(tap->fetchLatestInterleavedBuffer());
    // The tap is destroyed after its player, so its teardown has to cope with a player already
    // gone.
    tap.reset();
}

TEST(PlayerAudioTap, DroppingTheTapRemovesItFromThePlayer)
{
    auto player = std::make_shared<platform::MediaPlayer>(test::MediaFixture::h264Aac().toStdString());
    auto tap = std::make_unique<PlayerAudioTap>(player);
    tap.reset();
    player->play();
    // Playing on without a tap is all that is asked; the hook's state went with the tap.
    ASSERT_TRUE(test::spinUntil([&] { return player->status() != platform::MediaPlayerStatus::unknown; }));
    // The wait ends on any status but unknown, a failure included, so the outcome needs its own
    // check.
    EXPECT_EQ(player->status(), platform::MediaPlayerStatus::readyToPlay);
    EXPECT_TRUE(test::spinUntil([&] { return player->currentTime() > platform::MediaTime::zero(); }));
}
