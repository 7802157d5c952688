/*
 * Checks the text lines and the frame colour that the overlay derives from a transform
 * controller's state. Each case gets a fresh stage, drives the controller through mouse, axis and
 * shift input, and then compares the complete list of lines, so their order counts as well as
 * their wording.
 */
#include "Views/StudioEditing/TransformOverlay.h"

#include "Studio/Transform/TransformController.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::views;
using studio::TransformController;
using Mode = TransformController::TransformMode;
using Axis = TransformController::TransformAxis;

namespace {

// Members are initialised in declared order, so the controller has to stand before the overlay
// built from it. Both lambdas capture this and read shift and selected when called, which lets a
// case change them at any time but means a copied stage would still read the original's values.
struct OverlayStage {
    bool shift = false;
    TransformController controller {[this] { return shift; }};
    int selected = 1;
    TransformOverlay overlay {controller, [this] { return selected; }};
    std::shared_ptr<studio::StudioObject> object = std::make_shared<studio::StudioObject>(
        QStringLiteral("Desk"), studio::StudioTool::setPiece, osg::Vec3d(0, 0, 0));
    // The drag starts at the origin, so the mouse positions given later are also the offsets
    // dragged.
    void start(Mode mode) { controller.startTransform(mode, {object}, {0, 0}, platform::SceneNode()); }
};

TEST(TransformOverlayTest, ThePanelFollowsTheControllersState)
{
    struct OverlayCase {
        const char* name;
        std::function<void(OverlayStage&)> act;
        QStringList lines;
        QColor frame;
    };
    const QString generalHint = "Mouse: Transform • Shift: Snap mode • Arrow keys: Nudge";
    const QString confirmHint = "X/Y/Z: Constrain axis • Enter: Confirm • Esc: Cancel";
    const std::vector<OverlayCase> cases {
        {"idle", [](auto&) {}, {}, Qt::white},
        {"move, free, one object",
            [](auto& s) {
                s.start(Mode::move);
                // A drag of -50 shows as -0.50, a hundredth of a unit per pixel. The object starts
                // at zero, so position and delta read the same.
                s.controller.updateTransformWithMouse({-50, 0});
            },
            {"Move", "1 object", "Constraint:", "Free", "Position:", "(-0.50, 0.00, 0.00)",
                "Delta:", "(-0.50, 0.00, 0.00)", generalHint, confirmHint},
            Qt::white},
        {"rotate snapped about y, two objects",
            [](auto& s) {
                s.selected = 2;
                s.start(Mode::rotate);
                s.controller.setAxis(Axis::y);
                s.shift = true;
                // The drag of 360 comes out as 90°, a multiple of the 15° snap step. The delta
                // line stays at zero because it reports movement, not rotation.
                s.controller.updateTransformWithMouse({360, 0});
            },
            {"Rotate", "SNAP", "2 objects", "Constraint:", "Y-Axis", "90°",
                "Rotation:", "(0.0°, 90.0°, 0.0°)", "Delta:", "(0.00, 0.00, 0.00)",
                "Mouse: Rotate • Shift: Snap to 15° increments • Arrow keys: Nudge", confirmHint},
            Qt::yellow},
        {"distance scaling while snapping, no objects",
            [](auto& s) {
                s.selected = 0;
                // Shift stays on throughout, yet the panel shows DISTANCE and a cyan frame:
                // distance scaling takes precedence over the SNAP label and its yellow.
                s.shift = true;
                s.start(Mode::move);
                s.controller.updateTransformWithMouse({0, 0});
                s.controller.confirmTransform();
                s.controller.startDistanceBasedScaling({s.object}, {0, 0}, {-100, 0}, platform::SceneNode());
                // The cursor began 100 away from the point at -100 and is now 200 away, so the
                // scale reads 200 / 100 = 2.
                s.controller.updateDistanceBasedScaling({100, 0});
            },
            {"Distance Scale", "DISTANCE", "0 objects", "Scale:", "(2.00, 2.00, 2.00)", "Delta:",
                "(0.00, 0.00, 0.00)", "Distance Scale: Move cursor closer to shrink, farther to grow",
                "X/Y/Z: Constrain axis • Enter: Lock scale • Esc: Cancel"},
            Qt::cyan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayStage stage;
        c.act(stage);
        EXPECT_EQ(stage.overlay.lines(), c.lines);
        EXPECT_EQ(stage.overlay.frameColor(), c.frame);
        stage.overlay.resize(800, 400);
        // Grabbing runs the paint code, which covers the idle case with no lines to draw as well.
        EXPECT_FALSE(stage.overlay.grab().isNull());
        EXPECT_TRUE(stage.overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    }
}

} // namespace
