#include "Platform/Media/MediaFixture.h"
#include "Platform/Media/MediaPlayer.h"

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

std::unique_ptr<MediaPlayer> openReady(const QString& path)
{
    auto player = std::make_unique<MediaPlayer>(path.toStdString());
    spinUntil([&] { return player->status() != MediaPlayerStatus::unknown; });
    return player;
}

// The next picture the output hands out at the player's current time.
MediaPlayerVideoOutput::CopiedPixelBuffer nextPicture(MediaPlayer& player)
{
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        player->seek(MediaTime::fromSeconds(c.target, 600));
        spinUntil([&] { return std::abs(player->currentTime().seconds() - c.target) < 1e-6; });
        const auto picture = nextPicture(*player);
        ASSERT_TRUE(picture.buffer);
        EXPECT_NEAR(picture.displayTime.seconds(), c.shown, 1e-3);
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
        player->seek(MediaTime::fromSeconds(1.8, 600));
        player->play();
        ASSERT_TRUE(spinUntil([&] {
            player->videoOutput()->copyPixelBuffer(player->videoOutput()->currentItemTime());
            return ends > 0;
        }));
        if (loops) {
            const auto picture = nextPicture(*player);
            EXPECT_LT(picture.displayTime.seconds(), 1.0);
            EXPECT_LT(player->currentTime().seconds(), 1.5);
        } else {
            const double atEnd = player->currentTime().seconds();
            EXPECT_NEAR(atEnd, 2.0, 0.05);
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        auto player = openReady(c.path);
        EXPECT_EQ(player->status(), MediaPlayerStatus::failed);
        ASSERT_TRUE(player->error());
        EXPECT_EQ(*player->error(), c.error);
        EXPECT_FALSE(mediaErrorText(*player->error()).empty());
        player->play();
        EXPECT_FALSE(player->videoOutput()->hasNewPixelBuffer(MediaTime(1, 1)));
    }
}

TEST(MediaPlayer, DamageInsideTheStreamIsSkipped)
{
    // A transport stream with a stretch of noise in the middle keeps playing to its end.
    const QString path = MediaFixture::make(QStringLiteral("damaged.ts"),
        QString("-f lavfi -i testsrc2=size=160x90:rate=30 -t 1 -c:v libx264 -preset ultrafast -g 10 -f mpegts")
            .split(' '));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(file.size() / 2);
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
        {false, "", PixelBufferFormat::nv12VideoRange, YCbCrMatrix::unspecified},
        {true, "", PixelBufferFormat::nv12FullRange, YCbCrMatrix::unspecified},
        {false, "bt470bg", PixelBufferFormat::nv12VideoRange, YCbCrMatrix::bt601},
        {true, "bt709", PixelBufferFormat::nv12FullRange, YCbCrMatrix::bt709},
        {false, "bt2020nc", PixelBufferFormat::nv12VideoRange, YCbCrMatrix::bt2020},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colorSpace.toStdString() + (c.fullRange ? " full" : " video"));
        auto player = openReady(MediaFixture::solidColour(QStringLiteral("gray"), c.fullRange, c.colorSpace));
        ASSERT_EQ(player->status(), MediaPlayerStatus::readyToPlay);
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
        std::atomic<int> loudBlocks {0};
        player->setAudioTap([&](const AudioTapBlock& block) {
            float peak = 0;
            for (int i = 0; i < block.frameCount * block.channelCount; ++i)
                peak = std::max(peak, std::abs(block.samples[i]));
            if (peak > 0.05f && block.channelCount == 2 && block.sampleRate == 48000)
                loudBlocks.fetch_add(1);
        });
        player->setMuted(true);
        player->play();
        EXPECT_TRUE(spinUntil([&] { return loudBlocks.load() >= 3; }));
        player->setAudioTap({});
    }
}
