#include "Platform/Media/PlayerAudioRenderer.h"
#include "Platform/Time/ManualClock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tessaroy::platform;

namespace {

DecodedAudio constantBlock(float value, int frames, std::int64_t presentationNanoseconds)
{
    DecodedAudio audio;
    audio.samples.assign(std::size_t(frames) * 2, value);
    audio.presentationNanoseconds = presentationNanoseconds;
    return audio;
}

struct Rendered {
    std::vector<float> out;
    int tapBlocks = 0;
    float tapFirstSample = 0;
};

} // namespace

TEST(PlayerAudioRenderer, PlaysInTimeWithTheClockThroughTheTapThenVolume)
{
    const struct {
        const char* name;
        double rate;
        std::int64_t blockAtNanoseconds;
        std::int64_t clockAtNanoseconds;
        float volume;
        bool muted;
        float expectedOut;
        bool tapped;
    } cases[] = {
        {"on time", 1, 0, 0, 1.0f, false, 0.5f, true},
        {"volume applies after the tap", 1, 0, 0, 0.25f, false, 0.125f, true},
        {"mute silences the output, not the tap", 1, 0, 0, 1.0f, true, 0.0f, true},
        {"paused plays silence and keeps the block", 0, 0, 0, 1.0f, false, 0.0f, false},
        {"early audio waits", 1, 200'000'000, 0, 1.0f, false, 0.0f, false},
        {"late audio is skipped", 1, 0, 900'000'000, 1.0f, false, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock host(1'000'000'000);
        PlaybackClock clock;
        clock.setItemTime(c.clockAtNanoseconds, host.nowNanoseconds());
        clock.setRate(c.rate, host.nowNanoseconds());
        PlayerAudioRenderer renderer(host, clock);
        renderer.setVolume(c.volume);
        renderer.setMuted(c.muted);
        Rendered rendered;
        renderer.setTap([&](const AudioTapBlock& block) {
            ++rendered.tapBlocks;
            rendered.tapFirstSample = block.samples[0];
        });
        renderer.push(constantBlock(0.5f, 4800, c.blockAtNanoseconds));
        rendered.out.resize(480 * 2);
        renderer.render(rendered.out.data(), 480);
        EXPECT_FLOAT_EQ(rendered.out.front(), c.expectedOut);
        EXPECT_FLOAT_EQ(rendered.out.back(), c.expectedOut);
        EXPECT_EQ(rendered.tapBlocks, c.tapped ? 1 : 0);
        if (c.tapped) {
            EXPECT_FLOAT_EQ(rendered.tapFirstSample, 0.5f);
        }
    }
}

TEST(PlaybackClock, FollowsRateAndHoldsStill)
{
    PlaybackClock clock;
    clock.setItemTime(1'000, 0);
    EXPECT_EQ(clock.itemNanoseconds(500), 1'000);
    clock.setRate(2.0, 0);
    EXPECT_EQ(clock.itemNanoseconds(500), 2'000);
    clock.setHeld(true, 500);
    EXPECT_EQ(clock.itemNanoseconds(5'000), 2'000);
    EXPECT_EQ(clock.rate(), 0.0);
    EXPECT_EQ(clock.requestedRate(), 2.0);
    clock.setHeld(false, 5'000);
    EXPECT_EQ(clock.itemNanoseconds(5'250), 2'500);
}
