// The frame observers and the views over them, on a generated file played by a real player and display
// ticks given by hand: a busy transform sees only the newest picture, teardown under running ticks, the
// bus chain on the effect-aware observer, the placeholder, a new observer for a new player and the
// transport's seek.
#include "Views/Monitor/EffectAwareVideoFrameObserver.h"
#include "Views/Monitor/FrameBasedVideoPlayerView.h"
#include "Views/Monitor/VideoFrameObserver.h"
#include "Views/Monitor/VideoPlayerContainerView.h"

#include "Platform/Media/MediaFixture.h"
#include "Platform/Time/SystemHostClock.h"
#include "Production/ProductionTestRig.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace tessaroy;
using namespace std::chrono_literals;

namespace {

QString redFile()
{
    return test::MediaFixture::colourSequence({QStringLiteral("red")}, QStringLiteral("2"));
}

struct FrameObserversTest : ::testing::Test {
    video::ManualDisplayTickSource* ticks = new video::ManualDisplayTickSource;
    video::DisplayLinkHub hub {std::unique_ptr<video::DisplayTickSource>(ticks)};

    std::shared_ptr<platform::MediaPlayer> readyPlayer(const QString& path)
    {
        EXPECT_FALSE(path.isEmpty());
        auto player = std::make_shared<platform::MediaPlayer>(path.toStdString());
        EXPECT_TRUE(
            test::spinUntil([&] { return player->status() != platform::MediaPlayerStatus::unknown; }));
        return player;
    }

    // Display refreshes at the host's time until `done`.
    bool tickUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s)
    {
        return test::spinUntil(
            [&] {
                ticks->tick(std::uint64_t(platform::SystemHostClock::shared().nowNanoseconds()));
                test::spinFor(2ms);
                return done();
            },
            timeout);
    }
};

bool isReddish(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

bool isGrey(QRgb pixel)
{
    return std::abs(qRed(pixel) - qGreen(pixel)) < 12 && std::abs(qGreen(pixel) - qBlue(pixel)) < 12;
}

TEST_F(FrameObserversTest, ABusyTransformSeesOnlyTheNewestPictureAndNoneIsPublishedLate)
{
    auto player = readyPlayer(redFile());
    player->setLoops(true);
    player->play();

    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
    std::atomic<int> calls {0};
    auto transform = [&](const QImage& picture) {
        ++calls;
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return open; });
        QImage blue(picture.size(), QImage::Format_ARGB32_Premultiplied);
        blue.fill(Qt::blue);
        return blue;
    };
    // The player hands each picture out once, so the observers take turns.
    {
        views::VideoFrameObserver observer(player, true, transform, hub);
        auto release = [&] {
            {
                std::lock_guard lock(mutex);
                open = true;
            }
            released.notify_all();
        };
        // Also on a failed assertion, before the observer waits for its transform.
        const std::shared_ptr<void> releasedAtLast(nullptr, [&](void*) { release(); });
        ASSERT_TRUE(tickUntil([&] { return calls.load() == 1; }));
        // Pictures keep coming while the transform holds the first one.
        ASSERT_TRUE(tickUntil([&] { return observer.skippedFrames() >= 3; }));
        release();
        ASSERT_TRUE(test::spinUntil([&] { return !observer.currentFrame->isNull(); }));
        EXPECT_EQ(observer.currentFrame->pixel(4, 4), QColor(Qt::blue).rgb());
        // The first, then at most the one that waited.
        ASSERT_TRUE(test::spinUntil([&] { return calls.load() == 2; }));
        test::spinFor(50ms);
        EXPECT_EQ(calls.load(), 2);
    }

    // A transform that gives nothing publishes the picture as it came.
    views::VideoFrameObserver unchanged(
        player, false, [](const QImage&) { return QImage(); }, hub);
    ASSERT_TRUE(tickUntil([&] { return !unchanged.currentFrame->isNull(); }));
    EXPECT_EQ(unchanged.currentFrame->size(), QSize(64, 36));
    EXPECT_TRUE(isReddish(unchanged.currentFrame->pixel(32, 18)));
}

TEST_F(FrameObserversTest, TeardownWaitsForATickInFlightAndLeavesTheClockEmpty)
{
    auto player = readyPlayer(redFile());
    player->setLoops(true);
    player->play();
    std::atomic<bool> running {true};
    // The observers come and go on the main thread while the display clock ticks on its own.
    std::thread clock([&] {
        while (running.load()) {
            ticks->tick(std::uint64_t(platform::SystemHostClock::shared().nowNanoseconds()));
            std::this_thread::sleep_for(1ms);
        }
    });
    int published = 0;
    for (int round = 0; round < 20; ++round) {
        auto observer = std::make_unique<views::VideoFrameObserver>(
            player, round % 2 == 0, [](const QImage& picture) { return picture.mirrored(); }, hub);
        auto subscription = observer->currentFrame.didChange.connect([&](const QImage&) { ++published; });
        test::spinFor(10ms);
        observer.reset();
    }
    running = false;
    clock.join();
    EXPECT_EQ(hub.clientCount(), 0u);
    const int before = published;
    test::spinFor(20ms);
    EXPECT_EQ(published, before);
}

TEST_F(FrameObserversTest, TheEffectAwareObserverRunsTheBusChainAndProcessesItsLastPictureAgain)
{
    test::ProductionTestRig rig;
    auto manager = rig.build();
    ASSERT_TRUE(manager);
    auto player = readyPlayer(redFile());
    player->setLoops(true);
    player->play();
    // The player hands each picture out once, so the observers take turns.
    {
        views::EffectAwareVideoFrameObserver observer(player, manager.get(), false, hub);
        ASSERT_TRUE(tickUntil([&] { return !observer.processedFrame->isNull(); }));
        EXPECT_TRUE(isReddish(observer.processedFrame->pixel(32, 18)));
        EXPECT_EQ(observer.lastProcessedEffectCount(), 0);

        manager->previewProgramManager().addEffectToProgram(QStringLiteral("Black & White"));
        observer.effectCountChanged(1);
        EXPECT_EQ(observer.lastProcessedEffectCount(), 1);
        EXPECT_TRUE(isGrey(observer.processedFrame->pixel(32, 18)));
        EXPECT_TRUE(isReddish(observer.rawFrame().pixel(32, 18)));
    }
    {
        // The preview chain is empty: a preview observer shows the picture as it came.
        views::EffectAwareVideoFrameObserver preview(player, manager.get(), true, hub);
        ASSERT_TRUE(tickUntil([&] { return !preview.processedFrame->isNull(); }));
        EXPECT_TRUE(isReddish(preview.processedFrame->pixel(32, 18)));
    }
    {
        // Without a production nothing is processed.
        views::EffectAwareVideoFrameObserver alone(player, nullptr, false, hub);
        ASSERT_TRUE(tickUntil([&] { return !alone.processedFrame->isNull(); }));
        EXPECT_TRUE(isReddish(alone.processedFrame->pixel(32, 18)));
    }
    QCoro::waitFor(manager->cleanup());
}

TEST_F(FrameObserversTest, ThePlayerViewShowsItsPlaceholderUntilAPictureAndANewObserverForANewPlayer)
{
    auto broken = readyPlayer(test::MediaFixture::garbage());
    views::FrameBasedVideoPlayerView view(broken, true, {}, nullptr, hub);
    view.resize(160, 90);
    view.show();
    const QStringList failed = view.placeholderLines();
    ASSERT_EQ(failed.size(), 3);
    EXPECT_EQ(failed[0], QStringLiteral("Loading Preview Media..."));
    EXPECT_EQ(failed[1], QStringLiteral("Status: Failed"));
    EXPECT_TRUE(failed[2].startsWith(QStringLiteral("Time: ")));

    auto player = readyPlayer(redFile());
    view.setPlayer(player);
    ASSERT_NE(view.picture().frameObserver(), nullptr);
    EXPECT_EQ(view.picture().frameObserver()->player(), player);
    EXPECT_EQ(view.placeholderLines(),
        (QStringList {QStringLiteral("Loading Preview Media..."), QStringLiteral("Status: Ready to Play"),
            QStringLiteral("Time: 0:00")}));
    player->play();
    ASSERT_TRUE(tickUntil([&] { return !view.isShowingPlaceholder(); }));
    EXPECT_TRUE(isReddish(view.grab().toImage().pixel(80, 45)));

    const std::pair<double, const char*> cases[]
        = {{59.9, "0:59"}, {3600, "60:00"}, {125.7, "2:05"}, {std::nan(""), "-:--"}, {INFINITY, "-:--"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(views::FrameBasedVideoPlayerView::formatTime(seconds), QString::fromLatin1(text))
            << seconds;
}

TEST_F(FrameObserversTest, TheContainerFollowsItsFlagAndSeeksOnlyAFileOfKnownLength)
{
    auto player = readyPlayer(redFile());
    views::VideoPlayerContainerView view(player, nullptr, hub);
    std::vector<bool> flags;
    QObject::connect(&view, &views::VideoPlayerContainerView::isPlayingChanged,
        [&](bool playing) { flags.push_back(playing); });

    // The host says it plays while the player is paused: the button pauses, then plays.
    view.setPlaying(true);
    EXPECT_EQ(view.playButton().accessibleName(), QStringLiteral("Pause"));
    view.playButton().click();
    EXPECT_EQ(player->rate(), 0.0);
    EXPECT_EQ(view.playButton().accessibleName(), QStringLiteral("Play"));
    view.playButton().click();
    EXPECT_EQ(player->rate(), 1.0);
    EXPECT_EQ(flags, (std::vector<bool> {true, false, true}));
    view.playButton().click();

    view.setPlayhead(0.5);
    Q_EMIT view.positionSlider().sliderPressed();
    ASSERT_TRUE(test::spinUntil([&] { return std::abs(player->currentTime().seconds() - 1.0) < 0.05; }));

    auto broken = readyPlayer(test::MediaFixture::garbage());
    view.setPlayer(broken);
    view.setPlayhead(0.9);
    Q_EMIT view.positionSlider().sliderReleased();
    test::spinFor(20ms);
    EXPECT_FALSE(broken->currentTime().seconds() > 0.5);
}

} // namespace
