// A stage view on a display without OpenGL (the offscreen platform without an X display has none):
// it draws nothing and says why in its place, and the program goes on.
#include "Views/VirtualProduction/Viewport/StageGLView.h"

#include "Studio/VirtualStudioManager.h"

#include <QBoxLayout>
#include <QLabel>
#include <QOpenGLContext>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace tessaroy;

namespace {

// Stage views built where no OpenGL context can be created are checked for the label that stands
// in for each of them. One view is made inside a parent widget, the other alone and then added to
// a layout, since each comes into the window by a different route. The order matters: the checks
// on both labels come first, because the last steps delete one view and then the other view's
// label.
class PlainStageView final : public views::StageGLView {
public:
    PlainStageView(studio::VirtualStudioManager& stage, QWidget* parent)
        : StageGLView(stage, QStringLiteral("plain_stage_view_camera"), parent)
    {
    }

protected:
    void clicked(QPointF, Qt::KeyboardModifiers) override { }
};

} // namespace

TEST(StageViewWithoutOpenGL, ShowsWhy3DCannotBeDrawnInPlaceOfTheStageAndTheWindowLives)
{
    // The probe lives only for this condition. Where a context can be created the checks below
    // would not hold, so the test is skipped.
    if (QOpenGLContext probe; probe.create())
        GTEST_SKIP() << "this display has OpenGL";
    studio::VirtualStudioManager stage;
    // Both ways a screen takes its view: made inside it, or made alone and put in its layout.
    QWidget window;
    auto* screen = new QWidget;
    auto* made = new PlainStageView(stage, screen);
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    auto* placed = new PlainStageView(stage, nullptr);
    layout->addWidget(placed);
    auto* columns = new QHBoxLayout(&window);
    columns->addWidget(screen);
    columns->addWidget(area);
    window.resize(800, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Added once the window is exposed, with the event loop run afterwards, so a redraw has had
    // its chance before framesDrawn() is expected to be 0.
    stage.addObject(studio::StudioTool::setPiece, {0, 0, 0});
    QTest::qWait(20);

    for (views::StageGLView* view : {made, placed}) {
        ASSERT_TRUE(view->openGLProblem().has_value());
        // A widget that is its own window() is top-level, so the view no longer sits inside the
        // shown window.
        EXPECT_EQ(view->window(), view) << "out of the window, which it would take down";
        const QLabel* message = view->openGLProblemStandIn();
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->window(), &window);
        EXPECT_TRUE(message->isVisible());
        EXPECT_TRUE(message->text().startsWith(QStringLiteral("3D needs OpenGL: ")))
            << message->text().toStdString();
        EXPECT_GT(message->text().size(), QStringLiteral("3D needs OpenGL: ").size()) << "and the reason";
        EXPECT_EQ(message->accessibleName(), message->text());
        EXPECT_EQ(view->framesDrawn(), 0);
    }
    EXPECT_EQ(made->openGLProblemStandIn()->geometry(), screen->rect()) << "in place of the view";
    EXPECT_EQ(layout->indexOf(placed->openGLProblemStandIn()), 0) << "in the view's place in the layout";
    EXPECT_GT(placed->openGLProblemStandIn()->height(), 100);

    placed->hide();
    EXPECT_FALSE(placed->openGLProblemStandIn()->isVisible()) << "the stand-in takes the view's visibility";
    QPointer<QLabel> placedStandIn(placed->openGLProblemStandIn());
    delete placed;
    EXPECT_TRUE(placedStandIn.isNull()) << "a view deleted takes its stand-in along";
    QPointer<views::StageGLView> gone(made);
    // The other way round from the deletion above: here the label goes first. QPointer turns null
    // when its object is destroyed, so the check never touches the dead view.
    delete made->openGLProblemStandIn();
    EXPECT_TRUE(gone.isNull()) << "a view made inside its parent goes with the stand-in in its place";
}
