// Files as users bring them, across codecs, containers, ranges, matrices and geometry, each checked
// against FFmpeg's own reading of it: the pictures the player delivers against ffprobe's count, the first
// picture on the texture against FFmpeg's decode of it to BGRA, and the size it is shown at.
#include "Video/PlayerTexturePlayback.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include "Platform/Media/MediaFixture.h"
#include "Platform/Time/ManualClock.h"
#include "Platform/Time/SystemHostClock.h"

#include "Support/ChildProcess.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace tessaroy;
using namespace tessaroy::video;
using test::MediaFixture;
using test::spinFor;
using test::spinUntil;

namespace {

// Waits until the player has left the unknown state, then returns it whatever the outcome. A file
// that failed to open, or a wait that ran out, comes back as a player too, so callers must check
// the status before they use it.
std::unique_ptr<platform::MediaPlayer> openReady(const QString& path, const platform::HostClock& clock)
{
    auto player = std::make_unique<platform::MediaPlayer>(path.toStdString(), clock);
    spinUntil([&] { return player->status() != platform::MediaPlayerStatus::unknown; });
    return player;
}

// A program that fails gives empty output, which the callers below turn into a count of 0 or a
// mean of 0 rather than an error of its own.
QByteArray run(const QString& program, const QStringList& arguments)
{
    const auto process = test::runChildProcess(program, arguments);
    return process.exitCode == 0 ? process.output : QByteArray();
}

int ffprobeFrameCount(const QString& path)
{
    // The path is put in before the text is split at spaces, so it must not contain one itself. Of
    // the output only the first field of the first line is read, since ffprobe can print more than
    // one line or a trailing comma. Text that is no number becomes 0.
    return run(QStringLiteral("ffprobe"),
        QString(
            "-v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames -of csv=p=0 %1")
            .arg(path)
            .split(' '))
        .split('\n')
        .value(0)
        .split(',')
        .value(0)
        .trimmed()
        .toInt();
}

// Mean blue, green and red of FFmpeg's first picture of the file, converted by FFmpeg to BGRA with its
// exact rounding (its fast default is up to 2 levels off itself).
std::array<double, 3> ffmpegMeanColour(const QString& path)
{
    // The last dash sends the raw picture to standard output: four bytes a pixel with no header
    // and no padding between rows, so the size alone gives the number of pixels.
    const QByteArray pixels = run(QStringLiteral("ffmpeg"),
        QString(
            "-v error -i %1 -frames:v 1 -sws_flags accurate_rnd+full_chroma_int -f rawvideo -pix_fmt bgra -")
            .arg(path)
            .split(' '));
    std::array<double, 3> sum {};
    const std::size_t count = std::size_t(pixels.size()) / 4;
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t channel = 0; channel < 3; ++channel)
            sum[channel] += std::uint8_t(pixels[qsizetype(i * 4 + channel)]);
    // Without any pixels the sums are divided by 1 and stay 0.
    for (double& channel : sum)
        channel /= double(std::max<std::size_t>(count, 1));
    return sum;
}

// Gives the mean in the same order as ffmpegMeanColour, blue, green, red, so the two can be
// compared by index. Only the visible width of each row is read, and alpha is left out. The
// texture must have at least one pixel, as the sums are divided by its area.
std::array<double, 3> meanColour(const platform::Texture& texture)
{
    std::array<double, 3> sum {};
    for (int y = 0; y < texture.height(); ++y) {
        const std::uint8_t* row = texture.row(y);
        for (int x = 0; x < texture.width(); ++x)
            for (std::size_t channel = 0; channel < 3; ++channel)
                sum[channel] += row[std::size_t(x) * 4 + channel];
    }
    for (double& channel : sum)
        channel /= double(texture.width() * texture.height());
    return sum;
}

// Plays the file on a manual clock, one picture at a time, and counts the pictures the output hands out.
int deliveredPictures(const QString& path)
{
    platform::ManualClock host(1'000'000'000);
    auto player = openReady(path, host);
    // No count from ffprobe can be -1, so a file that does not open fails the comparison.
    if (player->status() != platform::MediaPlayerStatus::readyToPlay)
        return -1;
    int ends = 0;
    auto subscription = player->playedToEnd.connect([&] { ++ends; });
    const auto output = player->videoOutput();
    player->play();
    int pictures = 0;
    // The limit on steps ends the loop even if the end of the file is never reported.
    for (int step = 0; ends == 0 && step < 2000; ++step) {
        // Decoding runs on its own threads: wait for the next picture, then move the clock to it.
        spinUntil([&] { return ends > 0 || output->nextDisplayTime(); }, std::chrono::milliseconds(300));
        const auto next = output->nextDisplayTime();
        // No picture came within the wait, as happens after the last one. The clock stands still
        // unless it is moved here, so it goes on in small steps until the player reaches its end.
        // A last picture of 40 ms takes about two of them.
        if (!next) {
            host.advance(std::chrono::milliseconds(20));
            continue;
        }
        // At 25 pictures a second this is about 0.04 s, or 40'000'000 ns. Rounding matters:
        // cutting off a difference that is a hair too small would stop the clock 1 ns before the
        // picture is due.
        const std::int64_t ahead
            = std::llround((next->seconds() - output->currentItemTime().seconds()) * 1e9);
        // A picture that is already due is taken at once, since the clock is only ever moved
        // forward.
        if (ahead > 0)
            host.advance(std::chrono::nanoseconds(ahead));
        // A picture counts only if a buffer really comes out, not because a time was announced for
        // it.
        if (output->copyPixelBuffer(output->currentItemTime()).buffer)
            ++pictures;
    }
    return pictures;
}

} // namespace

TEST(MediaFileMatrix, DeliversEveryPictureInFfmpegsColoursAtItsDisplaySize)
{
    // A flat colour everywhere, so every pixel counts as a flat area.
    const QString colour = "-f lavfi -i color=c=0xB05030:size=%1:rate=%2 -t %3";
    // The arguments are split at spaces later, so no single one may contain a space. The sizes are
    // those shown, not those stored: 720x576 at 16:9 is 576 * 16 / 9 = 1024 wide, and 64x48 turned
    // by a quarter is 48x64.
    const struct {
        QString name;
        QString file;
        QString arguments;
        int displayWidth;
        int displayHeight;
    } cases[] = {
        {"untagged SD H.264", "m-sd.mp4",
            colour.arg("64x48", "25", "0.4") + " -c:v libx264 -preset ultrafast", 64, 48},
        {"BT.709 H.264 in TS", "m-709.ts",
            colour.arg("64x48", "25", "0.4") + " -c:v libx264 -preset ultrafast -colorspace bt709 -f mpegts",
            64, 48},
        {"untagged HD H.264", "m-hd.mkv",
            colour.arg("1280x720", "25", "0.12") + " -c:v libx264 -preset ultrafast", 1280, 720},
        {"webcam MJPEG 4:2:2", "m-mjpeg.avi",
            colour.arg("64x48", "25", "0.4") + " -c:v mjpeg -pix_fmt yuvj422p", 64, 48},
        {"full-range H.264 4:2:2", "m-422.mkv",
            colour.arg("64x48", "25", "0.4")
                + " -c:v libx264 -preset ultrafast -pix_fmt yuv422p -color_range pc",
            64, 48},
        {"RGB", "m-rgb.mkv", colour.arg("64x48", "25", "0.4") + " -c:v ffv1 -pix_fmt bgr0", 64, 48},
        {"grey", "m-grey.mkv", colour.arg("64x48", "25", "0.4") + " -c:v ffv1 -pix_fmt gray", 64, 48},
        {"MPEG-4 Part 2", "m-mpeg4.avi", colour.arg("64x48", "25", "0.4") + " -c:v mpeg4 -q:v 2", 64, 48},
        {"Theora", "m-theora.ogv", colour.arg("64x48", "25", "0.4") + " -c:v libtheora -q:v 8", 64, 48},
        {"anamorphic DVD MPEG-2", "m-dvd.mpg",
            colour.arg("720x576", "25", "0.2") + " -c:v mpeg2video -q:v 2 -aspect 16:9", 1024, 576},
        {"10-bit HEVC", "m-hevc10.mkv",
            colour.arg("64x48", "25", "0.4")
                + " -c:v libx265 -preset ultrafast -x265-params log-level=none -pix_fmt yuv420p10le "
                  "-colorspace bt709",
            64, 48},
        {"VP9 WebM", "m-vp9.webm", colour.arg("64x48", "25", "0.4") + " -c:v libvpx-vp9 -deadline realtime",
            64, 48},
        // Turned by its display matrix, as phones write it.
        {"portrait phone clip", "m-portrait.mp4",
            "-i "
                + MediaFixture::make("m-landscape.mp4",
                    (colour.arg("64x48", "30", "0.4") + " -c:v libx264 -preset ultrafast").split(' '))
                + " -c copy -metadata:s:v:0 rotate=90",
            48, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = MediaFixture::make(c.file, c.arguments.split(' '));
        ASSERT_FALSE(path.isEmpty());

        // The length times the rate gives the pictures to expect: 0.4 s at 25 a second is 10, and
        // 0.12 s is 3.
        EXPECT_EQ(deliveredPictures(path), ffprobeFrameCount(path));

        // The registry, the hub and the scheduler clock are passed on by address, so they are
        // declared before the playback and outlive it.
        MediaFrameRegistry registry;
        auto* source = new ManualDisplayTickSource;
        DisplayLinkHub hub {std::unique_ptr<DisplayTickSource>(source)};
        platform::ManualClock scheduler;
        // The ticks below carry times of the system clock, so the player has to run on that clock
        // too.
        std::shared_ptr<platform::MediaPlayer> player = openReady(path, platform::SystemHostClock::shared());
        ASSERT_EQ(player->status(), platform::MediaPlayerStatus::readyToPlay);
        EXPECT_EQ(player->itemInfo().displayWidth, c.displayWidth);
        EXPECT_EQ(player->itemInfo().displayHeight, c.displayHeight);
        auto playback = PlayerTexturePlayback::make(
            player, player->videoOutput(), platform::Device::systemDefault(), {&hub, &registry, &scheduler});
        ASSERT_TRUE(playback);
        playback->start();
        platform::SharedTexture frame;
        // Decoding takes real time, so each round sends one tick, lets events run for 5 ms and
        // looks again until a texture is there.
        ASSERT_TRUE(spinUntil([&] {
            source->tick(std::uint64_t(platform::SystemHostClock::shared().nowNanoseconds()));
            spinFor(std::chrono::milliseconds(5));
            frame = playback->latestTexture();
            return bool(frame);
        }));
        EXPECT_EQ(frame->width(), c.displayWidth);
        EXPECT_EQ(frame->height(), c.displayHeight);
        // The colour 0xB05030 is red 176, green 80 and blue 48, so apart from the grey file both
        // means should lie near 48, 80, 176. One level of difference is allowed for rounding.
        const auto ours = meanColour(*frame);
        const auto theirs = ffmpegMeanColour(path);
        for (std::size_t channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(ours[channel], theirs[channel], 1.0) << "channel " << channel << " (B, G, R)";
        playback->stop();
    }
}
