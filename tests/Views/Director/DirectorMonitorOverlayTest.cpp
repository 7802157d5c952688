#include "OverlayCanvas.h"

#include "Director/AIEngineerState.h"
#include "Support/EventLoop.h"
#include "Video/DisplayLinkHub.h"
#include "Video/fake/ManualDisplayTickSource.h"
#include "Views/Director/Overlay/DirectorMonitorOverlay.h"

#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tessaroy::views {
namespace {

// Counts the paints of the widget it watches.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

class DirectorMonitorOverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        monitor.resize(320, 180);
        monitor.show();
        overlay.installEventFilter(&counter);
        overlay.setState(&state);
    }

    // One display tick, then the event loop until the repaint it asked for has run.
    void tick()
    {
        hostTime += 16'666'667;
        ticks->tick(hostTime);
        test::spinFor(30ms);
    }

    video::ManualDisplayTickSource* ticks = new video::ManualDisplayTickSource;
    video::DisplayLinkHub displayLink {std::unique_ptr<video::DisplayTickSource>(ticks)};
    std::uint64_t hostTime = 1'000'000'000;
    QWidget monitor;
    director::AIEngineerState state;
    DirectorMonitorOverlay overlay {&monitor, [this] { return QRect(40, 0, 240, 180); }, displayLink};
    PaintCounter counter;
};

TEST_F(DirectorMonitorOverlayTest, CoversThePictureLetsTheMouseThroughAndFollowsTheToggle)
{
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(displayLink.clientCount(), 0u);
    overlay.setOn(true);
    ASSERT_TRUE(test::spinUntil([&] { return overlay.geometry() == QRect(40, 0, 240, 180); }, 10s));
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(displayLink.clientCount(), 1u);
    // The grid over the picture: the vertical third of 240 at x 40 + 80 in the monitor.
    const QImage shown = monitor.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_NE(shown.pixelColor(120, 20), shown.pixelColor(100, 20));
    overlay.setOn(false);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(displayLink.clientCount(), 0u);
}

TEST_F(DirectorMonitorOverlayTest, StateChangesRepaintOnceOnTheNextDisplayTick)
{
    overlay.setOn(true);
    tick();
    ASSERT_TRUE(test::spinUntil([&] { return counter.paints > 0; }, 10s));
    const int before = counter.paints;
    for (int change = 0; change < 5; ++change)
        state.trackedSubjectCount = change;
    test::spinFor(30ms);
    EXPECT_EQ(counter.paints, before) << "nothing is drawn between ticks";
    tick();
    ASSERT_TRUE(test::spinUntil([&] { return counter.paints > before; }, 10s));
    EXPECT_EQ(counter.paints, before + 1);
    tick();
    EXPECT_EQ(counter.paints, before + 1) << "a tick without a change draws nothing";
}

} // namespace
} // namespace tessaroy::views
