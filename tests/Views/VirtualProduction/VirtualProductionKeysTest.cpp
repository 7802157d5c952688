// The screen's key table on a recording stand-in for the transform controller: each key with and
// without a selection, with and without a running transform, with Shift.
#include "Views/VirtualProduction/VirtualProductionKeys.h"
#include "Views/VirtualProduction/ScreenColors.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace tessaroy;
using namespace tessaroy::views;
using Mode = studio::TransformController::TransformMode;
using Axis = studio::TransformController::TransformAxis;
using Nudge = studio::TransformController::NudgeDirection;

namespace {

// Notes each call and keeps the published state as the real controller would.
class RecordingTransform final : public studio::TransformController {
public:
    // The calls in order, as short texts the tests compare whole, so an extra or missing call
    // fails too. Tests clear it to look at one key press alone.
    QStringList calls;
    std::size_t objectCount = 0;

    void startTransform(Mode mode, const Objects& objects, QPointF, const platform::SceneNode&) override
    {
        calls << QStringLiteral("start %1").arg(rawValue(mode));
        objectCount = objects.size();
        this->mode = mode;
        // Written to the field without a log entry, so an "axis Free" in a test's list comes from
        // a separate setAxis call by the key table.
        axis = Axis::free;
        isActive = true;
    }
    void setAxis(Axis axis) override
    {
        calls << QStringLiteral("axis %1").arg(label(axis));
        // The parameter hides the member of the same name, so the member needs this->.
        this->axis = axis;
    }
    void confirmTransform() override
    {
        calls << QStringLiteral("confirm");
        isActive = false;
    }
    void cancelTransform() override
    {
        calls << QStringLiteral("cancel");
        isActive = false;
    }
    // The amount is left out of the log, so these tests say nothing about the step size. Neither
    // does a nudge start or end a transform.
    void nudgeObjects(Nudge direction, float) override
    {
        calls << QStringLiteral("nudge %1").arg(description(direction));
    }
    // Sets both flags, as a distance scale is also a running transform. The key table therefore
    // has to look at isDistanceScaling to choose between the two ways of confirming or cancelling.
    void startDistanceBasedScaling(
        const Objects& objects, QPointF start, QPointF centre, const platform::SceneNode&) override
    {
        calls << QStringLiteral("scale from %1,%2 about %3,%4")
                     .arg(start.x())
                     .arg(start.y())
                     .arg(centre.x())
                     .arg(centre.y());
        objectCount = objects.size();
        isActive = true;
        isDistanceScaling = true;
    }
    // Changes no state: the scale keeps running until it is locked or cancelled.
    void updateDistanceBasedScaling(QPointF at) override { calls << QStringLiteral("scale to %1,%2").arg(at.x()).arg(at.y()); }
    void confirmDistanceScaling() override
    {
        calls << QStringLiteral("lock scale");
        isActive = false;
        isDistanceScaling = false;
    }
    void cancelDistanceScaling() override
    {
        calls << QStringLiteral("cancel scale");
        isActive = false;
        isDistanceScaling = false;
    }
};

// Feeds key events straight to the key table, with no window or focus involved. The keys object is
// declared last because it is built from the four members above it. The stage starts with two
// unlocked objects at x = 0 and x = 2, and nothing is selected until a test says so.
struct KeyTable : ::testing::Test {
    studio::VirtualStudioManager stage;
    VirtualProductionState state;
    RecordingTransform transform;
    KeyboardFeedbackController feedback;
    // Seen from straight above, 10 points to the metre, the stage's origin at (100, 100).
    VirtualProductionKeys keys {stage, state, transform, feedback,
        [](const osg::Vec3d& at) { return QPointF(100 + 10 * at.x(), 100 + 10 * at.z()); }};

    KeyTable()
    {
        stage.addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {0, 2, 0});
        stage.addSetPieceFromAsset(studio::SetPieceAsset::predefinedPieces().front(), {2, 0, 0});
    }

    // Writes the ids of the present objects into the screen's state, with no click or picking.
    // Objects added later need another call.
    void selectAll()
    {
        std::set<QUuid> ids;
        for (const auto& object : stage.studioObjects.get())
            ids.insert(object->id);
        state.selectedObjects = ids;
    }
    // Returns what the key table answers: true when it took the key, false when the press should
    // go on to others.
    bool press(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return keys.handle(QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    }
    // Qt's letter key codes are consecutive, so 'g' gives Key_A + 6 = Key_G. The text stays lower
    // case, as typed without Shift. Pass lower-case letters only.
    bool letter(char letter) { return press(Qt::Key_A + (letter - 'a'), QString(QChar(letter))); }
    QString message() const { return feedback.currentMessage; }
};

TEST_F(KeyTable, ModeKeysWithoutASelectionWarnAndStartNothing)
{
    // A tool other than Select, so that a key choosing Select in spite of the empty selection
    // would show.
    state.selectedTool = studio::StudioTool::ledWall;
    for (char key : {'g', 'r', 's', 'x', 'y', 'z'}) {
        // The key counts as handled even though it is refused with a warning.
        EXPECT_TRUE(letter(key)) << key;
        EXPECT_EQ(message(), " No objects selected") << key;
        EXPECT_EQ(feedback.currentColor.get(), ScreenColors::orange);
    }
    EXPECT_TRUE(transform.calls.isEmpty());
    EXPECT_EQ(state.selectedTool.get(), studio::StudioTool::ledWall) << "the tool stays";
}

TEST_F(KeyTable, ModeKeysStartTheirTransformOnTheSelection)
{
    struct Case {
        char key;
        QStringList calls;
        const char* message;
    };
    // The scale case starts at the pointer, (40, 30), and turns about the selection's centre:
    // halfway between x = 0 and x = 2 is 1 metre, which the fixture's projection puts at 100 + 10
    // × 1 = 110, with z = 0 at 100. An axis key with nothing running starts a move and locks it at
    // once.
    const std::array cases {
        Case {'g', {"start move", "axis Free"}, "G - Grab/Move (press X/Y/Z to constrain axis)"},
        Case {'r', {"start rotate", "axis Free"},
            "R - Rotate (press X/Y/Z to constrain axis, Shift to snap to 15°)"},
        Case {'s', {"scale from 40,30 about 110,100"},
            "S - Distance Scale (move cursor closer/farther, Enter to confirm)"},
        Case {'x', {"start move", "axis X-Axis"}, "X - Constrained to X-axis (Red)"},
        Case {'z', {"start move", "axis Z-Axis"}, "Z - Constrained to Z-axis (Blue)"},
    };
    selectAll();
    for (const Case& each : cases) {
        transform.calls.clear();
        // The case before left its transform running. Without this reset the axis keys would only
        // change the axis instead of starting a move.
        transform.isActive = false;
        transform.isDistanceScaling = false;
        state.currentMousePosition = QPointF(40, 30);
        // Set again for each case, so that a switch to Select can be told from a tool left alone.
        state.selectedTool = studio::StudioTool::camera;
        EXPECT_TRUE(letter(each.key));
        EXPECT_EQ(transform.calls, each.calls) << each.key;
        EXPECT_EQ(transform.objectCount, 2u);
        EXPECT_EQ(message(), QString::fromUtf8(each.message));
        const bool axisKey = each.key == 'x' || each.key == 'z';
        EXPECT_EQ(state.selectedTool.get(), axisKey ? studio::StudioTool::camera : studio::StudioTool::select)
            << "grab, rotate and scale choose the Select tool, an axis key does not";
    }
    EXPECT_TRUE(state.isTrackingCursor);
}

TEST_F(KeyTable, AxisKeysDuringATransformOnlyLockTheAxis)
{
    selectAll();
    letter('g');
    // Drops the entries of the grab, so the list below shows that the axis key made one call and
    // no new start.
    transform.calls.clear();
    EXPECT_TRUE(letter('y'));
    EXPECT_EQ(transform.calls, QStringList {"axis Y-Axis"});
    EXPECT_EQ(message(), "Y - Constrained to Y-axis (Green)");
}

TEST_F(KeyTable, ArrowsNudgeAndSayWhatTheAxisAllows)
{
    // An unhandled arrow leaves no trace in the log, with or without Shift.
    EXPECT_FALSE(press(Qt::Key_Up)) << "nothing selected: the press goes on";
    EXPECT_FALSE(press(Qt::Key_Up, {}, Qt::ShiftModifier));
    EXPECT_TRUE(transform.calls.isEmpty());
    selectAll();
    letter('g');
    struct Case {
        Axis axis;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* nudge;
        const char* message;
    };
    // The nudge is passed on even when the axis forbids it; the message alone tells the user that
    // nothing moves. On the Z axis Up and Down read as forward and backward, though the call is
    // still up or down. With Shift the direction itself becomes forward or backward, and the
    // message no longer depends on the axis.
    const std::array cases {
        Case {Axis::free, Qt::Key_Up, Qt::NoModifier, "nudge up", " Nudge Up (Y+)"},
        Case {Axis::x, Qt::Key_Up, Qt::NoModifier, "nudge up", " No movement (X-axis only)"},
        Case {Axis::z, Qt::Key_Down, Qt::NoModifier, "nudge down", " Nudge Backward (Z-)"},
        Case {Axis::y, Qt::Key_Left, Qt::NoModifier, "nudge left", " No movement (axis constrained)"},
        Case {Axis::x, Qt::Key_Right, Qt::NoModifier, "nudge right", " Nudge Right (X+)"},
        Case {Axis::y, Qt::Key_Up, Qt::ShiftModifier, "nudge forward", " Nudge Forward"},
        Case {Axis::free, Qt::Key_Down, Qt::ShiftModifier, "nudge backward", " Nudge Backward"},
    };
    for (const Case& each : cases) {
        // Set on the field directly, so each row can have its axis without pressing an axis key.
        transform.axis = each.axis;
        transform.calls.clear();
        EXPECT_TRUE(press(each.key, {}, each.modifiers));
        EXPECT_EQ(transform.calls, QStringList {each.nudge});
        EXPECT_EQ(message(), each.message);
    }
}

TEST_F(KeyTable, ReturnAndEscapeEndWhatRuns)
{
    // Return is taken and confirmed on screen with nothing running, but the controller is not
    // called.
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(message(), " Transform Confirmed") << "also when nothing ran";
    EXPECT_TRUE(transform.calls.isEmpty());
    selectAll();
    letter('g');
    transform.calls.clear();
    press(Qt::Key_Escape);
    EXPECT_EQ(transform.calls, QStringList {"cancel"});
    EXPECT_EQ(message(), " Transform Cancelled");

    letter('s');
    // Moves the pointer during the scale, as a user would before locking it; its log entry is
    // cleared next.
    keys.pointerMoved({300, 200});
    transform.calls.clear();
    press(Qt::Key_Return);
    // Both running flags are set here, so a single entry proves that the plain confirm was not
    // called as well.
    EXPECT_EQ(transform.calls, QStringList {"lock scale"});
    EXPECT_EQ(message(), " Scale Locked");
    EXPECT_FALSE(state.isTrackingCursor);
    letter('s');
    transform.calls.clear();
    press(Qt::Key_Escape);
    EXPECT_EQ(transform.calls, QStringList {"cancel scale"});
    EXPECT_EQ(message(), " Scale Cancelled");
}

TEST_F(KeyTable, ThePointerRescalesOnlyWhileDistanceScaling)
{
    selectAll();
    // With a selection but no scale running, a pointer move must not reach the controller.
    keys.pointerMoved({10, 10});
    EXPECT_TRUE(transform.calls.isEmpty());
    letter('s');
    keys.pointerMoved({110, 10});
    EXPECT_EQ(transform.calls.back(), "scale to 110,10");
    // The position is also kept in the state, where the next scale takes its starting point from.
    EXPECT_EQ(state.currentMousePosition.get(), QPointF(110, 10));
}

TEST_F(KeyTable, ToolAndPanelKeysActWithoutASelection)
{
    letter('l');
    EXPECT_EQ(state.selectedTool.get(), studio::StudioTool::ledWall);
    EXPECT_EQ(message(), "L - LED Wall Tool");
    letter('c');
    EXPECT_EQ(state.selectedTool.get(), studio::StudioTool::camera);
    letter('v');
    EXPECT_EQ(state.selectedTool.get(), studio::StudioTool::select);
    EXPECT_EQ(message(), "V - Select Tool");
    letter('b');
    EXPECT_TRUE(state.showingObjectBrowser);
    letter('b');
    EXPECT_FALSE(state.showingObjectBrowser);
    // One press hides the drag menu, so it starts shown, while the object browser starts hidden.
    letter('d');
    EXPECT_FALSE(state.showingDraggableMenu);
    EXPECT_EQ(message(), "D - Toggle Drag Menu");
    letter('t');
    EXPECT_EQ(message(), "T - Testing Selection System");
    letter('h');
    EXPECT_EQ(message(), "H - Reset Highlights");
    // The modifier decides, not the letter: with Shift held the press is left to others, like a
    // key the table doesn't know.
    EXPECT_FALSE(press(Qt::Key_G, QStringLiteral("G"), Qt::ShiftModifier)) << "Shift+G is not G";
    EXPECT_FALSE(press(Qt::Key_Q, QStringLiteral("q")));
}

TEST_F(KeyTable, DeleteRemovesTheUnlockedSelectionAndKeepsTheLocked)
{
    EXPECT_TRUE(press(Qt::Key_Backspace));
    EXPECT_EQ(message(), " No objects selected to delete");
    // Copies the shared pointer, so the object can still be compared after the delete has changed
    // the list.
    const auto locked = stage.studioObjects->front();
    locked->isLocked = true;
    stage.addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {0, 2, 4});
    // Three objects are now selected, one of them locked: two go, and the selection shrinks to the
    // locked one. The second delete then has nothing it may remove and reports the refusal
    // instead.
    selectAll();
    EXPECT_TRUE(press(Qt::Key_Delete));
    EXPECT_EQ(stage.studioObjects->size(), 1u);
    EXPECT_EQ(stage.studioObjects->front(), locked);
    EXPECT_EQ(state.selectedObjects.get(), std::set<QUuid> {locked->id}) << "the locked object stays selected";
    EXPECT_EQ(message(), " Deleted 2 object(s)");
    press(Qt::Key_Backspace);
    EXPECT_EQ(message(), " Cannot delete 1 locked object(s)");
    EXPECT_EQ(stage.studioObjects->size(), 1u);
}

// A refusal is told on the screen the delete was asked on: here for this screen's selection, not
// for another's sharing the stage.
TEST_F(KeyTable, ARefusedDeleteIsToldOnlyForThisScreensSelection)
{
    const auto locked = stage.studioObjects->front();
    locked->isLocked = true;
    // A separate selection holding the same id, so the two calls differ in which selection is
    // passed, not in what is deleted.
    const platform::Published<std::set<QUuid>> workspaceSelection {std::set<QUuid> {locked->id}};
    stage.deleteUnlockedObjects({locked}, &workspaceSelection);
    EXPECT_EQ(message(), QString());
    // This screen's selection is still empty here, so the count of 1 comes from the list passed
    // in; the pointer only tells whose delete it was. No key is pressed: the message arrives from
    // the stage's own refusal.
    stage.deleteUnlockedObjects({locked}, &state.selectedObjects);
    EXPECT_EQ(message(), " Cannot delete 1 locked object(s)");
}

TEST(KeyboardFeedback, ANewMessageReplacesTheShownOneAndHidesAfterItsTime)
{
    KeyboardFeedbackController feedback;
    feedback.showFeedback(QStringLiteral("first"), ScreenColors::green, 60);
    // The second message brings its own, much shorter time. If the 60 of the first still held, the
    // message would not hide in the wait below.
    feedback.showFeedback(QStringLiteral("second"), ScreenColors::red, 0.05);
    EXPECT_TRUE(feedback.isVisible);
    EXPECT_EQ(feedback.currentMessage.get(), "second");
    EXPECT_EQ(feedback.currentColor.get(), ScreenColors::red);
    // Hiding happens later, from the event loop, so the test has to let the loop run until the
    // flag falls.
    EXPECT_TRUE(test::spinUntil([&] { return !feedback.isVisible; }));
}

} // namespace
