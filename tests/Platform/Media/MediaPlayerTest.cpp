/*
 * Drives the player from outside with files made by ffmpeg and checks what it reports, shows and
 * sounds. A test opens a player, spins the event loop until the status is known, then polls the
 * video output at its current item time. Sound is watched through the audio tap or a destination
 * given to the player. Most tests run in real time; those that pass in a ManualClock must advance
 * it themselves, or playback time stands still.
 */
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/MediaFixture.h"
#include "Platform/Time/ManualClock.h"

#include "Support/ChildProcess.h"
#include "Support/EventLoop.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>

using namespace tessaroy::platform;
using tessaroy::test::MediaFixture;
using tessaroy::test::spinFor;
using tessaroy::test::spinUntil;

namespace {

// Waits for the status to leave `unknown`, which a failure does too, so callers check which
// outcome they got.
std::unique_ptr<MediaPlayer> openReady(const QString& path)
{
    auto player = std::make_unique<MediaPlayer>(path.toStdString());
    spinUntil([&] { return player->status() != MediaPlayerStatus::unknown; });
    return player;
}

// The next picture the output hands out at the player's current time.
MediaPlayerVideoOutput::CopiedPixelBuffer nextPicture(MediaPlayer& player)
{
    // The current item time is read again on each try because it moves during playback. The buffer
    // stays empty if no picture comes before the wait ends, so callers test it before use.
    MediaPlayerVideoOutput::CopiedPixelBuffer copied;
    spinUntil([&] {
        copied = player.videoOutput()->copyPixelBuffer(player.videoOutput()->currentItemTime());
        return bool(copied.buffer);
    });
    return copied;
}

} // namespace

TEST(MediaPlayer, PlaysPicturesInOrderWithTheItemsFacts)
{
    const QString path = MediaFixture::h264Aac();
    ASSERT_FALSE(path.isEmpty());
    auto player = openReady(path);
    ASSERT_EQ(player->status(), MediaPlayerStatus::readyToPlay);
    const MediaItemInfo info = player->itemInfo();
    EXPECT_TRUE(info.hasVideo);
    EXPECT_TRUE(info.hasAudio);
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 180);
    EXPECT_DOUBLE_EQ(info.nominalFrameRate, 30.0);
    EXPECT_NEAR(info.duration.seconds(), 2.0, 0.05);

    player->play();
    // Below zero, so that a first picture at time 0 passes the strict comparison.
    double previous = -1;
    for (int i = 0; i < 8; ++i) {
        const auto picture = nextPicture(*player);
        ASSERT_TRUE(picture.buffer);
        EXPECT_EQ(picture.buffer->format(), PixelBufferFormat::nv12VideoRange);
        EXPECT_EQ(picture.buffer->width(), 320);
        EXPECT_GT(picture.displayTime.seconds(), previous);
        previous = picture.displayTime.seconds();
    }
    EXPECT_GT(player->currentTime().seconds(), 0.0);
}

TEST(MediaPlayer, SeekIsExactWhilePaused)
{
    auto player = openReady(MediaFixture::h264Aac());
    ASSERT_EQ(player->status(), MediaPlayerStatus::readyToPlay);
    // Target, and the start of the picture on screen at that time (30 fps).
    const struct {
        double target;
        double shown;
    } cases[] = {{1.0, 1.0}, {0.51, 0.5}, {1.5, 1.5}, {0.2, 0.2}};
    // The targets jump backwards as well as forwards: 1.0 to 0.51, then 1.5 to 0.2. At 30 fps the
    // picture that starts at 0.5 s lasts until 0.533 s, so it is the one on screen at 0.51 s.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // Each target is a whole number of 600ths (0.51 s is 306), so the time can be compared to
        // within a microsecond.
        player->seek(MediaTime::fromSeconds(c.target, 600));
        spinUntil([&] { return std::abs(player->currentTime().seconds() - c.target) < 1e-6; });
        const auto picture = nextPicture(*player);
        ASSERT_TRUE(picture.buffer);
        EXPECT_NEAR(picture.displayTime.seconds(), c.shown, 1e-3);
        // Handing out the picture that starts at 0.5 s must not pull the player's time back from
        // 0.51 s.
        EXPECT_NEAR(player->currentTime().seconds(), c.target, 1e-6);
    }
}

TEST(MediaPlayer, LoopsOrStopsAtTheEnd)
{
    for (const bool loops : {true, false}) {
        SCOPED_TRACE(loops);
        auto player = openReady(MediaFixture::h264Aac());
        ASSERT_EQ(player->status(), MediaPlayerStatus::readyToPlay);
        int ends = 0;
        auto subscription = player->playedToEnd.connect([&] { ++ends; });
        player->setLoops(loops);
        // Starting at 1.8 s leaves about 0.2 s to play before the end.
        player->seek(MediaTime::fromSeconds(1.8, 600));
        player->play();
        // Pictures are taken while waiting, as a display would take them.
        ASSERT_TRUE(spinUntil([&] {
            player->videoOutput()->copyPixelBuffer(player->videoOutput()->currentItemTime());
            return ends > 0;
        }));
        if (loops) {
            // The pictures left before the end lie near 1.8 s or later, so one below 1.0 s can
            // only come from the next round.
            const auto picture = nextPicture(*player);
            EXPECT_LT(picture.displayTime.seconds(), 1.0);
            EXPECT_LT(player->currentTime().seconds(), 1.5);
        } else {
            const double atEnd = player->currentTime().seconds();
            EXPECT_NEAR(atEnd, 2.0, 0.05);
            // Nearly two picture periods at 30 fps. In that time the clock must not move at all,
            // and the end must not be signalled again.
            spinFor(std::chrono::milliseconds(60));
            EXPECT_EQ(player->currentTime().seconds(), atEnd);
            EXPECT_EQ(ends, 1);
        }
    }
}

TEST(MediaPlayer, DamagedFilesEndTheSourceWithAClearError)
{
    const struct {
        QString path;
        MediaError error;
    } cases[] = {
        {MediaFixture::garbage(), MediaError::openFailed},
        {MediaFixture::truncated(), MediaError::openFailed},
        {QStringLiteral("/no/such/file.mp4"), MediaError::openFailed},
        {QStringLiteral("http://example.com/a.mp4"), MediaError::notALocalFile},
        {MediaFixture::namedPipe(), MediaError::notARegularFile},
    };
    // Opening a named pipe for reading blocks until a writer comes, so the pipe has to be told by
    // its file type. A URL gets an error of its own, apart from a missing file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        auto player = openReady(c.path);
        EXPECT_EQ(player->status(), MediaPlayerStatus::failed);
        // Asserted rather than expected, because the next lines dereference the error.
        ASSERT_TRUE(player->error());
        EXPECT_EQ(*player->error(), c.error);
        EXPECT_FALSE(mediaErrorText(*player->error()).empty());
        // Playing a failed player must do no harm and bring no picture.
        player->play();
        EXPECT_FALSE(player->videoOutput()->hasNewPixelBuffer(MediaTime(1, 1)));
    }
}

TEST(MediaPlayer, DamageInsideTheStreamIsSkipped)
{
    // A transport stream with a stretch of noise in the middle keeps playing to its end.
    const QString path = MediaFixture::make(QStringLiteral("damaged.ts"),
        QString(
            "-f lavfi -i testsrc2=size=160x90:rate=30 -t 1 -c:v libx264 -preset ultrafast -g 10 -f mpegts")
            .split(' '));
    QFile file(path);
    // ReadWrite keeps the rest of the file, where WriteOnly would empty it. The noise goes into
    // the cached file itself, so no other test can use "damaged.ts" as a whole file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(file.size() / 2);
    // 8000 bytes span more than 42 packets of 188 bytes, and none of them is 0x47, the byte that
    // opens a transport packet. The demuxer has to find its place again after the stretch.
    file.write(QByteArray(8000, '\x5a'));
    file.close();

    auto player = openReady(path);
    ASSERT_EQ(player->status(), MediaPlayerStatus::readyToPlay);
    int ends = 0;
    auto subscription = player->playedToEnd.connect([&] { ++ends; });
    player->play();
    EXPECT_TRUE(spinUntil([&] {
        player->videoOutput()->copyPixelBuffer(player->videoOutput()->currentItemTime());
        return ends > 0;
    }));
    // The end must come from playing through the damage, not from a failure.
    EXPECT_EQ(player->status(), MediaPlayerStatus::readyToPlay);
}

TEST(MediaPlayer, RangeAndMatrixComeFromTheStream)
{
    const struct {
        bool fullRange;
        QString colorSpace;
        PixelBufferFormat format;
        YCbCrMatrix matrix;
    } cases[] = {
        // Untagged material is BT.601, as FFmpeg reads it.
        {false, "", PixelBufferFormat::nv12VideoRange, YCbCrMatrix::bt601},
        {true, "", PixelBufferFormat::nv12FullRange, YCbCrMatrix::bt601},
        {false, "bt470bg", PixelBufferFormat::nv12VideoRange, YCbCrMatrix::bt601},
        {true, "bt709", PixelBufferFormat::nv12FullRange, YCbCrMatrix::bt709},
        {false, "bt2020nc", PixelBufferFormat::nv12VideoRange, YCbCrMatrix::bt2020},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message, for example "bt709 full".
        SCOPED_TRACE(c.colorSpace.toStdString() + (c.fullRange ? " full" : " video"));
        auto player = openReady(MediaFixture::solidColour(QStringLiteral("gray"), c.fullRange, c.colorSpace));
        ASSERT_EQ(player->status(), MediaPlayerStatus::readyToPlay);
        // Play is never called here: an opened player shows its first picture while paused.
        const auto picture = nextPicture(*player);
        ASSERT_TRUE(picture.buffer);
        EXPECT_EQ(picture.buffer->format(), c.format);
        EXPECT_EQ(picture.buffer->ycbcrMatrix(), c.matrix);
    }
}

TEST(MediaPlayer, AudioReachesTheTapAndAudioOnlyFilesPlay)
{
    for (const QString& path : {MediaFixture::h264Aac(), MediaFixture::audioOnly()}) {
        SCOPED_TRACE(path.toStdString());
        auto player = openReady(path);
        ASSERT_EQ(player->status(), MediaPlayerStatus::readyToPlay);
        // Atomic, so the tap may count on another thread while the test polls.
        std::atomic<int> loudBlocks {0};
        player->setAudioTap([&](const AudioTapBlock& block) {
            float peak = 0;
            // Samples are interleaved, so a block holds `frameCount` times `channelCount` of them.
            for (int i = 0; i < block.frameCount * block.channelCount; ++i)
                peak = std::max(peak, std::abs(block.samples[i]));
            // ffmpeg's sine source is mono, so two channels here show that the tap gets the sound
            // after conversion.
            if (peak > 0.05f && block.channelCount == 2 && block.sampleRate == 48000)
                loudBlocks.fetch_add(1);
        });
        // Muting must not reach the tap, which still has to see a loud tone.
        player->setMuted(true);
        player->play();
        EXPECT_TRUE(spinUntil([&] { return loudBlocks.load() >= 3; }));
        // The tap refers to `loudBlocks`, which is destroyed before the player because it is
        // declared after it. The tap must therefore be taken off first.
        player->setAudioTap({});
    }
}

TEST(MediaPlayer, SoundGivenADestinationGoesThereAtTheClocksPaceAndToNoDevice)
{
    // This clock moves only when advanced, so the frames delivered can be counted exactly.
    ManualClock host(1'000'000'000);
    auto sound = std::make_shared<AudioFrameFifo>(48000, 48000);
    MediaPlayer player(MediaFixture::h264Aac().toStdString(), sound, host);
    ASSERT_TRUE(spinUntil([&] { return player.status() != MediaPlayerStatus::unknown; }));
    ASSERT_EQ(player.status(), MediaPlayerStatus::readyToPlay);
    EXPECT_FALSE(player.hasAudioDevice());
    player.play();
    // Each step of the clock gives exactly its frames, until the tone is there.
    float peak = 0;
    // Twenty steps of 100 ms cover the two seconds of the file; the loop ends early once the tone
    // is heard.
    for (std::size_t step = 1; step <= 20 && peak < 0.05f; ++step) {
        host.advance(std::chrono::milliseconds(100));
        // 100 ms at 48000 Hz is 4800 frames.
        ASSERT_TRUE(spinUntil([&] { return sound->bufferedFrames() >= 4800; }));
        // Spins a little longer after the frames are there, so that any surplus would show in the
        // exact comparison.
        spinFor(std::chrono::milliseconds(30));
        ASSERT_EQ(sound->bufferedFrames(), 4800u);
        std::vector<float> block(4800 * 2);
        // Takes out both channels of all 4800 frames, so the next step counts from an empty
        // buffer.
        sound->read(block);
        for (float value : block)
            peak = std::max(peak, std::abs(value));
    }
    EXPECT_GT(peak, 0.05f);
}

namespace {

// Splits at each space, so an argument cannot contain one, and two spaces in a row would pass an
// empty argument.
QString ffmpegFile(const QString& name, const QString& arguments)
{
    return MediaFixture::make(name, arguments.split(' '));
}

// Reads the chroma pair in the middle of an NV12 picture, Cb first and then Cr. Red has a Cr far
// above its Cb, while grey has both near 128 and fails the margin of 60.
bool isRed(const PixelBuffer& picture)
{
    const auto chroma = picture.plane(1);
    // Rows are stepped by `bytesPerRow`, as they may be padded; a pair takes two bytes.
    const std::uint8_t* middle = chroma.data + std::size_t(chroma.height / 2) * chroma.bytesPerRow
        + std::size_t(chroma.width / 2) * 2;
    return middle[1] > middle[0] + 60;
}

} // namespace

TEST(MediaPlayer, FilesUsersBringShowTheirFirstPictureWhenCuedAndPlayToTheirEnd)
{
    // Solid red everywhere, so a picture decoded without its references (grey) is told apart.
    const QString red = "-f lavfi -i color=c=red:size=96x64:rate=25";
    const QString tone = "-f lavfi -i sine=frequency=440:sample_rate=48000";
    // 250 pictures at 25 fps are 10 s, longer than the file, so the key frames are the first
    // picture and the one forced at 1.5 s. A cut at 0.32 of the bytes drops the first and leaves
    // the forced one.
    const QString lateKeyFrameSource = ffmpegFile("late-key-frame-source.ts",
        red + " " + tone + " -t 2.5 -c:v libx264 -preset ultrafast -g 250 -force_key_frames 1.5 -c:a mp2");
    // A key frame each second, with the parameter sets repeated, so that decoding can begin again
    // after a cut.
    const QString hevcSource = ffmpegFile("hevc-source.ts",
        red
            + " -t 2 -c:v libx265 -preset ultrafast -x265-params log-level=none:keyint=25:repeat-headers=1 "
              "-f mpegts");
    const QString matroska
        = ffmpegFile("whole.mkv", red + " " + tone + " -t 2 -c:v libx264 -preset ultrafast -c:a aac");
    const struct {
        QString name;
        QString path;
        bool hasAudio;
        double firstPicture; // seconds after the start; negative where a cut decides it
        double playedSeconds; // from the file's start to its end
    } cases[] = {
        // A broadcast capture that starts mid-GOP: its only key frame comes 0.7 s in.
        {"late key frame", MediaFixture::cut(lateKeyFrameSource, "late-key-frame.ts", 0.32, 1.0), true, -1,
            1.6},
        {"still", ffmpegFile("still.jpg", red + " -frames:v 1"), false, 0, 0.04},
        // What a crashed recorder leaves.
        {"truncated", MediaFixture::cut(matroska, "truncated.mkv", 0.0, 0.6), true, 0, 1.1},
        {"video after audio",
            ffmpegFile("video-after-audio.mkv",
                tone + " -itsoffset 1 " + red
                    + " -t 2 -c:v libx264 -preset ultrafast -c:a aac -map 0:a -map 1:v"),
            true, 1.0, 2.0},
        {"transport stream without audio",
            ffmpegFile("video-only.ts", red + " -t 1 -c:v libx264 -preset ultrafast -f mpegts"), false, 0,
            1.0},
        // No time stamps at all: each picture follows the one before by its duration.
        {"elementary stream",
            ffmpegFile("elementary.h264", red + " -t 1 -c:v libx264 -preset ultrafast -f h264"), false, 0,
            1.0},
        // HEVC cut in its middle: the pictures before the next key frame miss their references.
        {"hevc cut", MediaFixture::cut(hevcSource, "hevc-cut.ts", 0.3, 1.0), false, -1, 1.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // An empty path means that ffmpeg or the cut failed, which is no fault of the player.
        ASSERT_FALSE(c.path.isEmpty());
        auto player = openReady(c.path);
        ASSERT_EQ(player->status(), MediaPlayerStatus::readyToPlay);
        EXPECT_EQ(player->itemInfo().hasAudio, c.hasAudio);
        // Transport streams need not begin at zero, and a cut moves the start further, so times
        // below are measured from here.
        const double start = player->itemInfo().startTime.seconds();
        int ends = 0;
        auto subscription = player->playedToEnd.connect([&] { ++ends; });

        // Cued: the first picture shows without playing.
        const auto first = nextPicture(*player);
        ASSERT_TRUE(first.buffer);
        EXPECT_TRUE(isRed(*first.buffer));
        if (c.firstPicture >= 0) {
            EXPECT_NEAR(first.displayTime.seconds() - start, c.firstPicture, 0.05);
        }
        // Longer than the still's 0.04 s, so a paused player whose time ran on would have reached
        // the end by now.
        spinFor(std::chrono::milliseconds(100));
        EXPECT_EQ(ends, 0) << "ended while paused";

        std::atomic<int> loudBlocks {0};
        std::atomic<double> firstSound {-1};
        player->setAudioTap([&](const AudioTapBlock& block) {
            float peak = 0;
            for (int i = 0; i < block.frameCount * block.channelCount; ++i)
                peak = std::max(peak, std::abs(block.samples[i]));
            // fetch_add returns the count before the addition, so only the first loud block stores
            // its time.
            if (peak > 0.05f && loudBlocks.fetch_add(1) == 0)
                firstSound.store(double(block.itemNanoseconds) / 1e9);
        });
        player->setMuted(true);
        player->play();
        // Counts the cued picture already taken above.
        int pictures = 1;
        bool allRed = true;
        bool inOrder = true;
        // Starting from the cued picture, the strict comparison also fails if that picture is
        // handed out a second time.
        double shownAt = first.displayTime.seconds();
        ASSERT_TRUE(spinUntil(
            [&] {
                const auto picture
                    = player->videoOutput()->copyPixelBuffer(player->videoOutput()->currentItemTime());
                if (picture.buffer) {
                    ++pictures;
                    allRed = allRed && isRed(*picture.buffer);
                    inOrder = inOrder && picture.displayTime.seconds() > shownAt;
                    shownAt = picture.displayTime.seconds();
                }
                return ends > 0;
            },
            std::chrono::seconds(8)));
        // Taken off before the counters it refers to are destroyed at the end of this pass.
        player->setAudioTap({});
        EXPECT_TRUE(allRed);
        EXPECT_TRUE(inOrder);
        // A fifth is allowed off, since a cut by bytes meets a time only roughly: 1.6 s asks for
        // at least 1.28 s.
        EXPECT_GE(player->currentTime().seconds() - start, c.playedSeconds * 0.8) << "ended early";
        // Leaves out the still, which has a single picture.
        if (c.playedSeconds > 0.5) {
            EXPECT_GT(pictures, 3);
        }
        // With video after audio the picture starts 1 s in, so sound held back for it would miss
        // the 0.2 s limit below.
        if (c.hasAudio) {
            EXPECT_GT(loudBlocks.load(), 3);
            // The sound from the start of the file, not from its first picture on.
            EXPECT_LT(firstSound.load() - start, 0.2);
        }
    }
}

TEST(MediaPlayer, AHeldClockRunsOnWhenNoPictureComes)
{
    // A capture cut after its only key frame (its parameter sets repeated, so packets decode without
    // error): no picture ever comes, the sound is all there is.
    const QString source = ffmpegFile("one-key-frame.ts",
        "-f lavfi -i color=c=red:size=96x64:rate=25 -f lavfi -i sine=frequency=440:sample_rate=48000 -t 2.5 "
        "-c:v libx264 -preset ultrafast -g 250 -flags +global_header -bsf:v dump_extra=freq=all -c:a mp2");
    ManualClock host(1'000'000'000);
    // The cut at 0.3 drops the only key frame, the first picture: an interval of 250 pictures is
    // longer than the file.
    auto player = std::make_unique<MediaPlayer>(
        MediaFixture::cut(source, "no-key-frame.ts", 0.3, 1.0).toStdString(), host);
    ASSERT_TRUE(spinUntil([&] { return player->status() != MediaPlayerStatus::unknown; }));
    ASSERT_EQ(player->status(), MediaPlayerStatus::readyToPlay);
    const double start = player->itemInfo().startTime.seconds();
    player->play();
    // At most 4 s of host time, ended as soon as the player's time passes the start. The short
    // spin gives the player real time to work between steps.
    for (int step = 0; step < 40 && player->currentTime().seconds() <= start; ++step) {
        host.advance(std::chrono::milliseconds(100));
        spinFor(std::chrono::milliseconds(5));
    }
    EXPECT_GT(player->currentTime().seconds(), start);
    EXPECT_EQ(player->status(), MediaPlayerStatus::readyToPlay);
}

TEST(MediaPlayer, InterlacedPicturesArriveWithoutCombing)
{
    // Fast motion woven into fields: each frame combs as decoded.
    const QString path = ffmpegFile("interlaced.mpg",
        "-f lavfi -i testsrc2=size=160x120:rate=50 -t 0.2 -vf tinterlace=interleave_top,setfield=tff "
        "-c:v mpeg2video -q:v 2 -flags +ilme+ildct -top 1");
    // Mean second difference down the columns: large where alternate rows come from other moments.
    const auto combing = [](const std::uint8_t* luma, std::size_t stride, int width, int height) {
        double sum = 0;
        // The first and last rows lack a neighbour, hence `height - 2` rows in the mean.
        for (int y = 1; y + 1 < height; ++y)
            for (int x = 0; x < width; ++x) {
                const auto at
                    = [&](int row) { return int(luma[std::size_t(row) * stride + std::size_t(x)]); };
                // Rows of 100, 200, 100 give 200, while an even slope of 100, 110, 120 gives 0.
                sum += std::abs(2 * at(y) - at(y - 1) - at(y + 1));
            }
        return sum / double(width * (height - 2));
    };
    // Lets ffmpeg decode the first frame without deinterlacing, as the measure to compare with. In
    // gray it is one byte per pixel with no padding, so the stride is the width.
    const QByteArray woven = tessaroy::test::runChildProcess(
        "ffmpeg", QString("-v error -i %1 -frames:v 1 -f rawvideo -pix_fmt gray -").arg(path).split(' '))
                                 .output;
    ASSERT_EQ(woven.size(), 160 * 120);
    const double asDecoded = combing(reinterpret_cast<const std::uint8_t*>(woven.constData()), 160, 160, 120);

    auto player = openReady(path);
    ASSERT_EQ(player->status(), MediaPlayerStatus::readyToPlay);
    const auto picture = nextPicture(*player);
    ASSERT_TRUE(picture.buffer);
    const auto luma = picture.buffer->plane(0);
    // Compared with the woven frame, not with a fixed limit, because the test pattern has vertical
    // detail of its own.
    EXPECT_LT(combing(luma.data, luma.bytesPerRow, luma.width, luma.height), asDecoded / 2);
}
