// A stage view drawn by Mesa on a display and paced by a manual clock: many requests and stage
// changes inside one interval (a display's, at most a thirtieth of a second) are one picture, a
// repaint of the widget draws no picture, a hidden view draws none, each picture of a live wall on
// the stage is drawn, and what lies under the window's panels is repainted less often than the rest.
#include "Views/VirtualProduction/Viewport/StageGLView.h"

#include "Platform/Observe/RenderedFrameCounter.h"
#include "Platform/Time/ManualClock.h"
#include "Studio/VirtualStudioManager.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintEvent>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace tessaroy;
using namespace std::chrono_literals;

namespace {

class PacedStageView final : public views::StageGLView {
public:
    PacedStageView(studio::VirtualStudioManager& stage, platform::ManualClock& clock)
        : StageGLView(stage, QStringLiteral("paced_stage_view_camera"), nullptr, clock, clock)
    {
    }

protected:
    void clicked(QPointF, Qt::KeyboardModifiers) override { }
};

// The regions a widget is asked to paint.
class PaintedRegions final : public QObject {
public:
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

struct PacedStageViewOnScreen : ::testing::Test {
    studio::VirtualStudioManager stage;
    platform::ManualClock clock;
    PacedStageView view {stage, clock};

    void SetUp() override
    {
        view.resize(320, 180);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Follow-ups of the show and the first layout, then the first picture.
        const std::uint64_t picturesBefore = platform::RenderedFrameCounter::total();
        QCoreApplication::processEvents();
        clock.advance(0ns);
        ASSERT_EQ(view.framesDrawn(), 1);
        // Taken up by the render thread: on a busy machine it may not have begun yet, and a draw
        // due while a snapshot still waits is put off by an interval that this clock would skip.
        ASSERT_TRUE(test::spinUntil([&] { return platform::RenderedFrameCounter::total() > picturesBefore; }))
            << "the first picture";
    }
};

TEST_F(PacedStageViewOnScreen, ManyRequestsWithinAThirtiethOfASecondAreOnePicture)
{
    clock.advance(2ms);
    for (int each = 0; each < 20; ++each) {
        view.requestFrame();
        stage.addObject(studio::StudioTool::setPiece, {double(each), 0, 0});
        QCoreApplication::processEvents();
        view.repaint();
    }
    clock.advance(30ms);
    EXPECT_EQ(view.framesDrawn(), 1) << "inside the first picture's interval; repaints show the last picture";
    clock.advance(2ms);
    EXPECT_EQ(view.framesDrawn(), 2)
        << "one picture for the whole burst, a thirtieth of a second after the first";
    clock.advance(1s);
    EXPECT_EQ(view.framesDrawn(), 2) << "drawn on demand, never in a loop";
}

TEST_F(PacedStageViewOnScreen, APictureRepaintsTheUncoveredAreaAtOnceAndWhatLiesUnderPanelsFourTimesASecond)
{
    const QRect uncovered(80, 0, 160, 180);
    view.setUncoveredArea(uncovered);
    PaintedRegions painted;
    view.installEventFilter(&painted);
    // Repaints asked for earlier may still come first: the picture's own comes last.
    const auto lastOnlyUncovered = [&] {
        return !painted.regions.empty() && uncovered.contains(painted.regions.back().boundingRect());
    };
    const auto wholeViewPaintedSince = [&](std::size_t first) {
        return test::spinUntil([&] {
            return std::any_of(painted.regions.begin() + std::ptrdiff_t(first), painted.regions.end(),
                [&](const QRegion& region) { return region.contains(view.rect()); });
        });
    };
    int pieces = 0;
    const auto nextPicture = [&] {
        const std::uint64_t before = platform::RenderedFrameCounter::total();
        stage.addObject(studio::StudioTool::setPiece, {double(pieces++), 0, 0});
        QCoreApplication::processEvents();
        clock.advance(40ms);
        const bool drawn = test::spinUntil([&] { return platform::RenderedFrameCounter::total() > before; });
        // Its repaint, asked for as it came.
        test::spinFor(50ms);
        return drawn;
    };

    ASSERT_TRUE(nextPicture());
    EXPECT_TRUE(lastOnlyUncovered()) << "the picture's own repaint";
    std::size_t seen = painted.regions.size();
    clock.advance(0ns);
    EXPECT_TRUE(wholeViewPaintedSince(seen)) << "after a quiet spell, under the panels at the next turn";

    ASSERT_TRUE(nextPicture());
    clock.advance(200ms);
    test::spinFor(50ms);
    EXPECT_TRUE(lastOnlyUncovered()) << "within a quarter second of the last repaint under the panels";
    seen = painted.regions.size();
    clock.advance(50ms);
    EXPECT_TRUE(wholeViewPaintedSince(seen)) << "a quarter second after it";

    view.setUncoveredArea(std::nullopt);
    seen = painted.regions.size();
    ASSERT_TRUE(nextPicture());
    EXPECT_TRUE(wholeViewPaintedSince(seen)) << "without panels, the whole view at once";
}

TEST_F(PacedStageViewOnScreen, AHiddenViewDrawsNothingAndDrawsWhenShownAgain)
{
    view.hide();
    clock.advance(1s);
    stage.addObject(studio::StudioTool::setPiece, {0, 0, 0});
    QCoreApplication::processEvents();
    clock.advance(1s);
    EXPECT_EQ(view.framesDrawn(), 1);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    clock.advance(0ns);
    EXPECT_EQ(view.framesDrawn(), 2) << "what changed while hidden is drawn on the next turn";
}

TEST(PacedStageViewOfALiveWall, DrawsEachOfTheFifteenPicturesASecondOfAThirtyFpsCamera)
{
    // The stage, its wall's feed and the view on one manual clock; the camera's frames come up to
    // 2 ms either side of their places.
    platform::ManualClock clock;
    studio::VirtualStudioManager stage {clock, clock};
    stage.addLEDWall(studio::LEDWallAsset::predefinedWalls()[0], {0, 2, -5});
    const auto wall = stage.studioObjects->back();
    devices::CameraDeviceInfo camera;
    camera.id = camera.deviceID = "fake";
    camera.displayName = "Fake";
    const auto feed = std::make_shared<devices::CameraFeed>(camera, clock);
    feed->connectionStatus = devices::CameraFeed::ConnectionStatus::connected();
    stage.startLEDWallFeed(wall, feed);
    PacedStageView view {stage, clock};
    view.resize(320, 180);
    const std::uint64_t picturesBeforeShow = platform::RenderedFrameCounter::total();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    clock.advance(0ns);
    ASSERT_TRUE(test::spinUntil([&] { return platform::RenderedFrameCounter::total() > picturesBeforeShow; }))
        << "the first picture";
    // And whatever else the show and the first layout asked for.
    for (std::uint64_t pictures = ~0ull; pictures != platform::RenderedFrameCounter::total();) {
        pictures = platform::RenderedFrameCounter::total();
        clock.advance(20ms);
        test::spinFor(100ms);
    }
    ASSERT_GE(view.framesDrawn(), 1);

    int wallPictures = 0;
    const auto shown = stage.feedLoopOf(wall)->pictureShown.connect([&] { ++wallPictures; });
    int previews = 0;
    const auto previewed = feed->previewImage.didChange.connect([&](const QImage&) { ++previews; });
    const int drawnBefore = view.framesDrawn();
    const std::uint64_t picturesBefore = platform::RenderedFrameCounter::total();
    std::mt19937 random(30);
    std::uniform_int_distribution<std::int64_t> jitter(-2'000'000, 2'000'000);
    const std::int64_t start = clock.nowNanoseconds() + 1'000'000'000;
    for (int frame = 0; frame < 60; ++frame) {
        const std::int64_t arrival = start + std::llround(frame * 1e9 / 30) + jitter(random);
        clock.advance(std::chrono::nanoseconds(arrival - clock.nowNanoseconds()));
        platform::CameraSampleBuffer sample;
        sample.pixelBuffer = *platform::PixelBuffer::make(platform::PixelBufferFormat::bgra8, 320, 180);
        sample.presentationTime = platform::MediaTime(arrival, 1'000'000'000);
        feed->handleSample(sample);
        if (frame % 2 == 1)
            continue;
        // The frame on the wall (the first as it is, later ones as their previews); the view draws
        // at its next display interval, and its picture comes back before the next frame comes.
        ASSERT_TRUE(test::spinUntil([&] { return previews == frame / 2 + 1; })) << "frame " << frame;
        ASSERT_EQ(wallPictures, frame / 2 + 1) << "frame " << frame;
        clock.advance(17ms);
        const auto pictures = [&] { return int(platform::RenderedFrameCounter::total() - picturesBefore); };
        ASSERT_TRUE(test::spinUntil([&] { return pictures() == wallPictures; }))
            << "frame " << frame << ": " << pictures() << " pictures for " << wallPictures << " on the wall";
    }
    EXPECT_EQ(wallPictures, 30) << "15 a second for two seconds";
    EXPECT_EQ(view.framesDrawn() - drawnBefore, 30) << "one drawing for each";
    EXPECT_EQ(int(platform::RenderedFrameCounter::total() - picturesBefore), 30) << "each shown";
}

} // namespace
