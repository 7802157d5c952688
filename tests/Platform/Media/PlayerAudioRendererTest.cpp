/*
 * Checks the audio renderer and the playback clock without a sound device and without real time.
 * The tests set a ManualClock and a PlaybackClock, push decoded blocks into the renderer and call
 * render themselves, as an output would. Blocks are either constant, so that gain and timing show
 * in single samples, or decoded from a file to compare the moment of a sound with that of a
 * picture.
 */
#include "Platform/Media/PlayerAudioRenderer.h"
#include "Platform/Media/MediaContainer.h"
#include "Platform/Media/MediaFixture.h"
#include "Platform/Media/VideoPictureReader.h"
#include "Platform/Time/ManualClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

extern "C" {
#include <libavcodec/packet.h>
}

using namespace tessaroy::platform;

namespace {

// Two interleaved channels, so `frames` is half the number of samples.
DecodedAudio constantBlock(float value, int frames, std::int64_t presentationNanoseconds)
{
    DecodedAudio audio;
    audio.samples.assign(std::size_t(frames) * 2, value);
    audio.presentationNanoseconds = presentationNanoseconds;
    return audio;
}

// Every audio block of the file, decoded as the player decodes it.
std::vector<DecodedAudio> decodeAudio(const QString& path)
{
    // A file that cannot be opened, has no audio or has no decoder gives an empty list, which the
    // caller must check.
    auto container = MediaContainer::open(path.toStdString());
    if (!container || (*container)->audioStreamIndex() < 0)
        return {};
    auto decoder = AudioStreamDecoder::make((*container)->stream((*container)->audioStreamIndex()));
    if (!decoder)
        return {};
    std::vector<DecodedAudio> blocks;
    AVPacket* packet = av_packet_alloc();
    // One packet may yield no block or several. The outer result ends the loop on an error, the
    // inner one when the decoder has nothing ready.
    auto drain = [&] {
        while (auto received = (*decoder)->receive()) {
            if (!*received)
                break;
            blocks.push_back(std::move(**received));
        }
    };
    // A read error ends the loop just as the end of the file does.
    while ((*container)->readPacket(packet).value_or(false)) {
        if (packet->stream_index == (*container)->audioStreamIndex() && (*decoder)->send(packet))
            drain();
        // The same packet is reused, so its data is released each time, for packets of other
        // streams too.
        av_packet_unref(packet);
    }
    (void)(*decoder)->send(nullptr);
    // The null packet sent before this marks the end, and the decoder then gives out the blocks it
    // was holding back.
    drain();
    av_packet_free(&packet);
    return blocks;
}

// White luma is 235 in video range and black is 16, so 200 parts them clearly.
bool isWhite(const DecodedPicture& picture)
{
    const auto luma = picture.buffer->plane(0);
    return luma.data[std::size_t(luma.height / 2) * luma.bytesPerRow + std::size_t(luma.width / 2)] > 200;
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
        // A rate of 0 is the paused case.
        clock.setRate(c.rate, host.nowNanoseconds());
        PlayerAudioRenderer renderer(host, clock);
        renderer.setVolume(c.volume);
        renderer.setMuted(c.muted);
        Rendered rendered;
        renderer.setTap([&](const AudioTapBlock& block) {
            ++rendered.tapBlocks;
            rendered.tapFirstSample = block.samples[0];
        });
        // The block lasts 100 ms and the request below 10 ms, so a block on time fills the whole
        // output. The early block starts at 200 ms, after the request ends; the late one ended at
        // 100 ms, long before the clock's 900 ms.
        renderer.push(constantBlock(0.5f, 4800, c.blockAtNanoseconds));
        rendered.out.resize(480 * 2);
        renderer.render(rendered.out.data(), 480, 0);
        EXPECT_FLOAT_EQ(rendered.out.front(), c.expectedOut);
        EXPECT_FLOAT_EQ(rendered.out.back(), c.expectedOut);
        // The tap runs only when audio is really played: not for paused, early or late audio. It
        // sees 0.5 whatever the volume or mute.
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
    // From here time runs at double speed: 1000 + 2 x 500 is 2000.
    clock.setRate(2.0, 0);
    EXPECT_EQ(clock.itemNanoseconds(500), 2'000);
    // Holding freezes the time and reports a rate of 0, but the requested rate is kept for the
    // release.
    clock.setHeld(true, 500);
    EXPECT_EQ(clock.itemNanoseconds(5'000), 2'000);
    EXPECT_EQ(clock.rate(), 0.0);
    EXPECT_EQ(clock.requestedRate(), 2.0);
    clock.setHeld(false, 5'000);
    // The held stretch is not made up: 2000 + 2 x 250 is 2500.
    EXPECT_EQ(clock.itemNanoseconds(5'250), 2'500);
}

TEST(PlayerAudioRenderer, TheClickIsHeardWhenTheFlashIsSeen)
{
    // Black video with one white picture at 1 s and a 1 ms click at 1 s, as a user's file would be.
    const QString path = tessaroy::test::MediaFixture::make(QStringLiteral("flash-click.mp4"),
        {"-f", "lavfi", "-i",
            "color=c=black:s=64x36:r=30:d=2,drawbox=color=white:t=fill:enable='between(t,1,1.02)'", "-f",
            "lavfi", "-i", "aevalsrc='if(between(t,1,1.001),0.9,0)':s=48000:d=2", "-c:v", "libx264",
            "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
    ASSERT_FALSE(path.isEmpty());
    const auto flash = VideoPictureReader::pictureAt(path.toStdString(), MediaTime(1, 1));
    // About 0.957 s, inside a picture before the white one, which shows that the flash begins at 1
    // s and not earlier.
    const auto before
        = VideoPictureReader::pictureAt(path.toStdString(), MediaTime(29, 30) - MediaTime(1, 100));
    ASSERT_TRUE(flash && before);
    ASSERT_TRUE(isWhite(*flash));
    ASSERT_FALSE(isWhite(*before));
    const std::vector<DecodedAudio> audio = decodeAudio(path);
    ASSERT_FALSE(audio.empty());

    // The picture is seen when the clock reaches it: the clock stands at 0.9 s at host time 10 s.
    constexpr std::int64_t startHost = 10'000'000'000;
    constexpr std::int64_t itemAtStart = 900'000'000;
    // With the flash at 1 s this is host time 10.1 s.
    const std::int64_t flashSeenAt = startHost + (flash->presentationNanoseconds - itemAtStart);
    // With 85 ms of latency the click must be pulled 85 ms before the flash, at about 10.015 s, to
    // be heard with it.
    for (const std::int64_t latency : {std::int64_t(0), std::int64_t(85'000'000)}) {
        SCOPED_TRACE(latency);
        ManualClock host(startHost);
        PlaybackClock clock;
        clock.setItemTime(itemAtStart, host.nowNanoseconds());
        clock.setRate(1, host.nowNanoseconds());
        PlayerAudioRenderer renderer(host, clock);
        // All blocks go in at once, so those before 0.9 s are late and have to be skipped.
        for (const DecodedAudio& block : audio)
            renderer.push(block);
        // The output pulls 10 ms at a time; what it pulls is heard `latency` later.
        std::optional<std::int64_t> clickHeardAt;
        std::vector<float> out(480 * 2);
        // Sixty pulls of 10 ms run well past the click, and the loop ends if it never comes.
        for (int pull = 0; pull < 60 && !clickHeardAt; ++pull) {
            renderer.render(out.data(), 480, latency);
            for (int frame = 0; frame < 480; ++frame) {
                // Well under the click's 0.9, as AAC can lower and spread so short a peak. The
                // step of 2 reads the first channel.
                if (std::fabs(out[std::size_t(frame) * 2]) > 0.3f) {
                    clickHeardAt
                        = host.nowNanoseconds() + latency + std::int64_t(frame) * 1'000'000'000 / 48000;
                    break;
                }
            }
            // 480 frames at 48000 Hz are 10 ms, so the clock keeps pace with what was pulled.
            host.advance(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(clickHeardAt);
        EXPECT_NEAR(double(*clickHeardAt - flashSeenAt) / 1e6, 0.0, 2.0) << "milliseconds";
    }
}
