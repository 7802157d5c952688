// A stage view drawn by Mesa on a display and paced by a manual clock: many requests and stage
// changes inside one display interval are one picture, a repaint of the widget draws no picture,
// and a hidden view draws none.
#include "Views/VirtualProduction/Viewport/StageGLView.h"

#include "Platform/Time/ManualClock.h"
#include "Studio/VirtualStudioManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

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
        QCoreApplication::processEvents();
        clock.advance(0ns);
        ASSERT_EQ(view.framesDrawn(), 1);
    }
};

TEST_F(PacedStageViewOnScreen, ManyRequestsWithinOneDisplayIntervalAreOnePicture)
{
    clock.advance(2ms);
    for (int each = 0; each < 20; ++each) {
        view.requestFrame();
        stage.addObject(studio::StudioTool::setPiece, {double(each), 0, 0});
        QCoreApplication::processEvents();
        view.repaint();
    }
    clock.advance(10ms);
    EXPECT_EQ(view.framesDrawn(), 1) << "inside the first picture's interval; repaints show the last picture";
    clock.advance(5ms);
    EXPECT_EQ(view.framesDrawn(), 2) << "one picture for the whole burst";
    clock.advance(1s);
    EXPECT_EQ(view.framesDrawn(), 2) << "drawn on demand, never in a loop";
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
    QCoreApplication::processEvents();
    clock.advance(0ns);
    EXPECT_EQ(view.framesDrawn(), 2) << "what changed while hidden is drawn on the next turn";
}

} // namespace
