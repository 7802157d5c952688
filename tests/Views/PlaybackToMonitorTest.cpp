// The whole picture road: a generated 1080p file decoded by the media player, turned into textures on
// the display tick, run through an effect chain and painted by a monitor view, checked by pixel.
#include "Views/Monitor/MonitorVideoView.h"

#include "Effects/ColorAdjustmentEffect.h"
#include "Effects/EffectChain.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Media/MediaFixture.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Time/ManualClock.h"
#include "Platform/Time/SystemHostClock.h"
#include "Video/EffectRunner.h"
#include "Video/PlayerTexturePlayback.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <set>

using namespace tessaroy;
using namespace std::chrono_literals;

namespace {

constexpr int viewWidth = 480;
constexpr int viewHeight = 270;
constexpr int barWidthInView = 64 * viewWidth / 1920;

// Mid grey with a white bar in the top half that moves 64 pixels right on every frame, so each frame
// of the second is told apart by where its bar is; the bottom half stays grey. Looped while playing.
// The overlay counts its frames from one, so without the wrap the last frame's bar would lie just past
// the right edge and that frame would have none.
QString movingBarFile()
{
    return test::MediaFixture::make(QStringLiteral("moving-bar-1080p30.mp4"),
        QString("-f lavfi -i color=c=0x808080:size=1920x1080:rate=30:duration=1 -f lavfi -i "
                "color=c=white:size=64x540:rate=30:duration=1 -filter_complex "
                "[0:v][1:v]overlay=x=mod(n\\,30)*64:y=0:shortest=1 -c:v libx264 -preset ultrafast -pix_fmt "
                "yuv420p")
            .split(' '));
}

int grey(const QImage& frame, int x, int y)
{
    const QRgb pixel = frame.pixel(x, y);
    return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3;
}

// The left edge of the bar in the view, or -1: the first pixel of the top row clearly brighter than the
// steady bottom half.
int barPosition(const QImage& frame)
{
    const int background = grey(frame, viewWidth / 2, viewHeight * 3 / 4);
    for (int x = 0; x < viewWidth; ++x)
        if (grey(frame, x, viewHeight / 8) > background + 30)
            return x;
    return -1;
}

struct PlaybackToMonitorTest : ::testing::Test {
    video::ManualDisplayTickSource* ticks = new video::ManualDisplayTickSource;
    video::DisplayLinkHub hub {std::unique_ptr<video::DisplayTickSource>(ticks)};
    platform::ManualClock playbackScheduler;
    std::shared_ptr<platform::MediaPlayer> player;
    std::shared_ptr<video::PlayerTexturePlayback> playback;
    // The monitor follows the same display tick as the playback.
    views::MonitorVideoView view {nullptr, hub};
    // Draws that asked the supplier for a picture; each presents at most once, in order (main thread).
    std::uint64_t suppliedDraws = 0;

    void SetUp() override
    {
        const QString path = movingBarFile();
        ASSERT_FALSE(path.isEmpty());
        player = std::make_shared<platform::MediaPlayer>(path.toStdString());
        ASSERT_TRUE(
            test::spinUntil([&] { return player->status() != platform::MediaPlayerStatus::unknown; }));
        ASSERT_EQ(player->status(), platform::MediaPlayerStatus::readyToPlay);
        player->setLoops(true);
        playback = video::PlayerTexturePlayback::make(player, player->videoOutput(),
            platform::Device::systemDefault(),
            {&hub, &video::MediaFrameRegistry::shared(), &playbackScheduler});
        ASSERT_TRUE(playback);
    }

    void TearDown() override
    {
        if (playback)
            playback->stop();
        // A frame still being drawn keeps the playback until the draw completes: it then publishes to
        // the process-wide frame registry, and leaves the hub as it ends, as the hidden monitor does.
        view.hide();
        playback.reset();
        EXPECT_TRUE(test::spinUntil([this] { return hub.clientCount() == 0; }));
    }

    // Waits until every pull queued so far and its GPU work have finished.
    void settle()
    {
        std::atomic<bool> done {false};
        playback->postToOutputQueue([&] { done.store(true); });
        ASSERT_TRUE(test::spinUntil([&] { return done.load(); }));
        ASSERT_TRUE(test::spinUntil([&] { return playback->statistics().inFlight == 0; }));
    }

    // Ticks the display at the real host time (the player's clock runs in real time) until the playback
    // has a new frame, then lets the monitor pull one frame and returns what it painted. A draw that took
    // its picture before the new frame may still be on its way: only one begun after it counts.
    QImage nextPaintedFrame()
    {
        const platform::SharedTexture before = playback->latestTexture();
        EXPECT_TRUE(test::spinUntil([&] {
            ticks->tick(std::uint64_t(platform::SystemHostClock::shared().nowNanoseconds()));
            test::spinFor(2ms);
            const auto latest = playback->latestTexture();
            return latest && latest != before;
        }));
        const std::uint64_t drawsBefore = suppliedDraws;
        EXPECT_TRUE(test::spinUntil([&] {
            ticks->tick(std::uint64_t(platform::SystemHostClock::shared().nowNanoseconds()));
            test::spinFor(2ms);
            return view.layer()->presentedCount() > drawsBefore;
        }));
        return view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // Several painted frames: the picture keeps moving, and its steady part has one grey level.
    void expectMovingPictureWithGrey(int expected)
    {
        std::set<int> positions;
        for (int frame = 0; frame < 4; ++frame) {
            const QImage painted = nextPaintedFrame();
            ASSERT_EQ(painted.size(), QSize(viewWidth, viewHeight));
            EXPECT_NEAR(grey(painted, viewWidth / 2, viewHeight * 3 / 4), expected, 6);
            // 16:9 in a 16:9 view: the picture reaches every edge, no bars.
            EXPECT_NEAR(grey(painted, 1, viewHeight - 2), expected, 6);
            EXPECT_NEAR(grey(painted, viewWidth - 2, viewHeight - 2), expected, 6);
            const int position = barPosition(painted);
            EXPECT_GE(position, 0);
            EXPECT_EQ(position % barWidthInView, 0) << position;
            positions.insert(position);
        }
        EXPECT_GE(positions.size(), 2u);
    }
};

TEST_F(PlaybackToMonitorTest, PlaysA1080pFileThroughALiveEditedChainIntoTheMonitor)
{
    EXPECT_DOUBLE_EQ(playback->contentFPS(), 30.0);
    auto chain = effects::EffectChain::make(QStringLiteral("Program Effects"));
    auto colour = effects::makeEffect<effects::ColorAdjustmentEffect>();
    colour->setParameterValue(QStringLiteral("brightness"), 0.25f);
    chain->addEffect(colour);
    playback->setEffectRunner(
        std::make_shared<video::EffectRunner>(platform::Device::systemDefault(), chain));

    view.resize(viewWidth, viewHeight);
    view.setPreferredFramesPerSecond(int(std::lround(playback->contentFPS())));
    view.setTextureSupplier([this, weak = std::weak_ptr(playback)] {
        ++suppliedDraws;
        const auto shown = weak.lock();
        return shown ? shown->latestTexture() : platform::SharedTexture();
    });
    view.show();
    player->play();
    playback->start();

    // Grey 0.5 brightened by 0.25.
    expectMovingPictureWithGrey(191);

    // An edit while playing: the first frame made after it already shows it.
    settle();
    colour->setParameterValue(QStringLiteral("brightness"), -0.25f);
    expectMovingPictureWithGrey(64);

    // Without the effect the raw decoded picture comes through again.
    settle();
    chain->removeEffect(0);
    expectMovingPictureWithGrey(128);
    EXPECT_EQ(playback->latestTexture(), playback->latestRawTexture());
}

} // namespace
