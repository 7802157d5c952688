/*
 * Turns key presses and pointer moves into transforms, tool choices, toggles and deletions on the
 * stage. The constructor fills one list of handlers, and handle() offers a press to them in order
 * until one returns true. A transform runs from a start, through axis locks, pointer moves and
 * nudges, to a confirm or cancel; whether one is running is known by the transform controller, not
 * kept here. The controller may refuse a start, and the refusal is then shown in place of the
 * usual message. Selection, tool and pointer position are shared with the screen through its
 * state.
 */
#include "Views/VirtualProduction/VirtualProductionKeys.h"

#include "Views/VirtualProduction/ScreenColors.h"
#include "Views/VirtualProduction/Viewport/ViewportPicking.h"

#include "Platform/Log/Console.h"

#include <QStringList>

namespace tessaroy::views {

namespace {

using Mode = studio::TransformController::TransformMode;
using Axis = studio::TransformController::TransformAxis;
using Nudge = studio::TransformController::NudgeDirection;

struct KeysNudgeMessage {
    QString text;
    QColor color;
};

// What a plain arrow says under an axis lock; a nudge the lock forbids is a warning.
KeysNudgeMessage keysNudgeMessage(Nudge direction, Axis axis)
{
    // An X lock rules out up and down, a Y or Z lock rules out left and right. Each gets its own
    // orange warning, as the nudge has nowhere to go.
    const KeysNudgeMessage onlyX {QStringLiteral(" No movement (X-axis only)"), ScreenColors::orange};
    const KeysNudgeMessage constrained {QStringLiteral(" No movement (axis constrained)"), ScreenColors::orange};
    switch (direction) {
    case Nudge::up:
        if (axis == Axis::x)
            return onlyX;
        // Under a Z lock the up arrow means forward along Z; under a Y lock or none it means up.
        // The down arrow below mirrors this.
        return axis == Axis::z ? KeysNudgeMessage {QStringLiteral(" Nudge Forward (Z+)"), ScreenColors::blue}
                               : KeysNudgeMessage {QStringLiteral(" Nudge Up (Y+)"), ScreenColors::green};
    case Nudge::down:
        if (axis == Axis::x)
            return onlyX;
        return axis == Axis::z ? KeysNudgeMessage {QStringLiteral(" Nudge Backward (Z-)"), ScreenColors::blue}
                               : KeysNudgeMessage {QStringLiteral(" Nudge Down (Y-)"), ScreenColors::green};
    case Nudge::left:
        return axis == Axis::free || axis == Axis::x
            ? KeysNudgeMessage {QStringLiteral(" Nudge Left (X-)"), ScreenColors::red}
            : constrained;
    case Nudge::right:
        return axis == Axis::free || axis == Axis::x
            ? KeysNudgeMessage {QStringLiteral(" Nudge Right (X+)"), ScreenColors::red}
            : constrained;
    case Nudge::forward:
        // Forward and backward come from Shift with an arrow and read the same under any lock.
        return {QStringLiteral(" Nudge Forward"), ScreenColors::blue};
    case Nudge::backward:
        return {QStringLiteral(" Nudge Backward"), ScreenColors::blue};
    }
    // The switch covers the named directions; this gives the function a result for any other
    // value.
    return constrained;
}

struct KeysAxisLook {
    const char* message;
    QColor color;
};

// The axis keys pass x, y or z, so the empty text for a free axis is not shown by them.
KeysAxisLook keysAxisLook(Axis axis)
{
    switch (axis) {
    case Axis::x:
        return {"X - Constrained to X-axis (Red)", ScreenColors::red};
    case Axis::y:
        return {"Y - Constrained to Y-axis (Green)", ScreenColors::green};
    case Axis::z:
        return {"Z - Constrained to Z-axis (Blue)", ScreenColors::blue};
    case Axis::free:
        break;
    }
    return {"", ScreenColors::white};
}

// Tests the Shift bit alone, so other modifiers held with it make no difference.
bool keysShiftHeld(const QKeyEvent& press) { return press.modifiers() & Qt::ShiftModifier; }

} // namespace

VirtualProductionKeys::VirtualProductionKeys(studio::VirtualStudioManager& stage,
    VirtualProductionState& state, studio::TransformController& transform,
    KeyboardFeedbackController& feedback, ScreenProjection toScreen)
    : m_stage(stage)
    , m_state(state)
    , m_transform(transform)
    , m_feedback(feedback)
    , m_toScreen(std::move(toScreen))
{
    // The handlers and the subscription below capture `this`, so the object has to stay at one
    // address for as long as they may run.
    registerHandlers();
    m_subscriptions += stage.deletionRefused.connect(
        [this](const QStringList& lockedNames, const studio::VirtualStudioManager::Selection* askedOn) {
            // The signal tells which selection asked for the deletion, by address. A refusal asked
            // for on some other selection is not this screen's to show. deleteSelection passes the
            // same address.
            if (askedOn == &m_state.selectedObjects)
                show(studio::VirtualStudioManager::deletionRefusalText(lockedNames.size()),
                    ScreenColors::orange);
        });
}

bool VirtualProductionKeys::handle(const QKeyEvent& press)
{
    const QString text = press.text();
    for (const Handler& handler : m_handlers) {
        // A handler with text is matched by what was typed, one without by key code. A match that
        // returns false does not end the search: Shift+Up is declined by the plain arrow's handler
        // and then taken by the Shift one further down the list.
        const bool mine = handler.text.isEmpty() ? press.key() == handler.key : text == handler.text;
        if (mine && handler.act(press))
            return true;
    }
    return false;
}

VirtualProductionKeys::Objects VirtualProductionKeys::selectedStudioObjects() const
{
    return selectedObjectsOf(m_stage, m_state.selectedObjects.get());
}

VirtualProductionKeys::Objects VirtualProductionKeys::transformTargets() const
{
    return transformTargetsOf(m_stage, m_state.selectedObjects.get());
}

void VirtualProductionKeys::pointerMoved(QPointF point)
{
    // Stored on every move, also when nothing runs, because the next transform starts from this
    // point.
    m_state.currentMousePosition = point;
    // Distance scaling comes first as it has its own update call. While a drag is under way, the
    // pointer is not passed to the transform from here.
    if (m_transform.isDistanceScaling)
        m_transform.updateDistanceBasedScaling(point);
    else if (m_transform.isActive && !m_transform.isDragging)
        m_transform.updateTransformWithMouse(point);
}

void VirtualProductionKeys::add(const QString& letter, std::function<void()> act)
{
    // A letter takes its press whatever the action did. The key code 0 is a filler, as handle()
    // goes by the text when there is one.
    m_handlers.push_back({letter, 0, [act = std::move(act)](const QKeyEvent&) {
                              act();
                              return true;
                          }});
}

void VirtualProductionKeys::add(int key, std::function<bool(const QKeyEvent&)> act)
{
    // The empty text marks the handler as one to match by key code.
    m_handlers.push_back({QString(), key, std::move(act)});
}

void VirtualProductionKeys::registerHandlers()
{
    using studio::StudioTool;
    add(QStringLiteral("g"), [this] { startMode(Mode::move); });
    add(QStringLiteral("r"), [this] { startMode(Mode::rotate); });
    add(QStringLiteral("s"), [this] { startDistanceScaling(); });
    add(QStringLiteral("x"), [this] { setTransformAxis(Axis::x); });
    add(QStringLiteral("y"), [this] { setTransformAxis(Axis::y); });
    add(QStringLiteral("z"), [this] { setTransformAxis(Axis::z); });
    const auto confirm = [this](const QKeyEvent&) {
        // Asked before isActive because distance scaling has its own way to confirm. Every path
        // returns true, so Enter does not go on to the window.
        if (m_transform.isDistanceScaling) {
            m_transform.confirmDistanceScaling();
            // Set by startDistanceScaling; both confirm and cancel have to clear it.
            m_state.isTrackingCursor = false;
            show(QStringLiteral(" Scale Locked"), ScreenColors::green);
            return true;
        }
        if (m_transform.isActive) {
            platform::console(" Confirming transform");
            m_transform.confirmTransform();
        }
        show(QStringLiteral(" Transform Confirmed"), ScreenColors::green);
        return true;
    };
    add(Qt::Key_Return, confirm);
    add(Qt::Key_Enter, confirm);
    add(Qt::Key_Escape, [this](const QKeyEvent&) {
        // Follows the same order as confirm: distance scaling first, then an ordinary transform,
        // each with its own cancel call.
        if (m_transform.isDistanceScaling) {
            m_transform.cancelDistanceScaling();
            m_state.isTrackingCursor = false;
            show(QStringLiteral(" Scale Cancelled"), ScreenColors::red);
            return true;
        }
        if (m_transform.isActive) {
            platform::console(" Cancelling transform");
            m_transform.cancelTransform();
        }
        show(QStringLiteral(" Transform Cancelled"), ScreenColors::red);
        return true;
    });
    // Builds the handler for one tool. `message` is kept as a bare pointer until the key is
    // pressed, so it has to be a string literal or something else that lives as long.
    const auto choose = [this](StudioTool tool, const char* message, const QColor& color) {
        return [this, tool, message, color] {
            m_state.selectedTool = tool;
            show(QString::fromUtf8(message), color);
        };
    };
    add(QStringLiteral("v"), choose(StudioTool::select, "V - Select Tool", ScreenColors::white));
    add(QStringLiteral("l"), choose(StudioTool::ledWall, "L - LED Wall Tool", ScreenColors::blue));
    add(QStringLiteral("c"), choose(StudioTool::camera, "C - Camera Tool", ScreenColors::orange));
    add(QStringLiteral("d"), [this] {
        // Only the flag changes here. The screen subscribes to it and shows or hides the drawer
        // itself.
        m_state.showingDraggableMenu = !m_state.showingDraggableMenu.get();
        show(QStringLiteral("D - Toggle Drag Menu"), ScreenColors::cyan);
    });
    add(QStringLiteral("b"), [this] {
        m_state.showingObjectBrowser = !m_state.showingObjectBrowser.get();
        show(QStringLiteral("B - Toggle Object Browser"), ScreenColors::purple);
    });
    add(QStringLiteral("t"), [this] {
        m_stage.testSelectionSystem();
        show(QStringLiteral("T - Testing Selection System"), ScreenColors::yellow);
    });
    add(QStringLiteral("h"), [this] {
        m_stage.resetObjectHighlights();
        show(QStringLiteral("H - Reset Highlights"), ScreenColors::cyan);
    });
    // Declines the press when Shift is held, which leaves it to the forward and backward handlers
    // registered for the same keys. Left and right have no Shift meaning and take both.
    const auto plainArrow = [this](Nudge direction) {
        return [this, direction](const QKeyEvent& press) { return !keysShiftHeld(press) && nudge(direction); };
    };
    add(Qt::Key_Up, plainArrow(Nudge::up));
    add(Qt::Key_Down, plainArrow(Nudge::down));
    add(Qt::Key_Left, [this](const QKeyEvent&) { return nudge(Nudge::left); });
    add(Qt::Key_Right, [this](const QKeyEvent&) { return nudge(Nudge::right); });
    const auto shiftArrow = [this](Nudge direction) {
        return [this, direction](const QKeyEvent& press) { return keysShiftHeld(press) && nudge(direction); };
    };
    add(Qt::Key_Up, shiftArrow(Nudge::forward));
    add(Qt::Key_Down, shiftArrow(Nudge::backward));
    const auto erase = [this](const QKeyEvent&) {
        deleteSelection();
        return true;
    };
    add(Qt::Key_Backspace, erase);
    add(Qt::Key_Delete, erase);
}

bool VirtualProductionKeys::showRefusal()
{
    // Returns whether a refusal was shown, so a caller knows to leave out its own message, which
    // would otherwise cover it.
    if (const auto& refusal = m_transform.refusal.get()) {
        show(*refusal, ScreenColors::orange);
        return true;
    }
    return false;
}

void VirtualProductionKeys::startMode(Mode mode)
{
    // The callers pass move or rotate, so anything that is not a move is worded as a rotation.
    const bool grab = mode == Mode::move;
    const Objects objects = transformTargets();
    if (objects.empty()) {
        platform::console(grab ? " No objects selected for grab mode" : " No objects selected for rotate mode");
        show(QStringLiteral(" No objects selected"), ScreenColors::orange);
        return;
    }
    platform::console(QStringLiteral(" Starting %1 mode for %2 objects").arg(grab ? u"grab" : u"rotate").arg(objects.size()));
    m_state.selectedTool = studio::StudioTool::select;
    // The pointer's travel from where it is now moves or turns the objects.
    m_transform.startTransform(mode, objects, m_state.currentMousePosition, m_stage.scene());
    // Set after the start, so the new transform begins unconstrained whatever lock the last one
    // had.
    m_transform.setAxis(Axis::free);
    if (showRefusal())
        return;
    if (grab)
        show(QStringLiteral("G - Grab/Move (press X/Y/Z to constrain axis)"), ScreenColors::green);
    else
        show(QStringLiteral("R - Rotate (press X/Y/Z to constrain axis, Shift to snap to 15°)"), ScreenColors::orange);
}

void VirtualProductionKeys::startDistanceScaling()
{
    const Objects objects = transformTargets();
    if (objects.empty()) {
        platform::console(" No objects selected for distance-based scaling");
        show(QStringLiteral(" No objects selected"), ScreenColors::orange);
        return;
    }
    platform::console(QStringLiteral(" Starting distance-based scale mode for %1 objects").arg(objects.size()));
    m_state.selectedTool = studio::StudioTool::select;
    m_state.isTrackingCursor = true;
    // Starts at zero and becomes the mean of the positions: objects at x = 0 and x = 4 give a
    // centre at x = 2. The empty list has returned above, so the division has a count of at least
    // one.
    osg::Vec3d centre;
    for (const auto& object : objects)
        centre += object->position.get();
    centre /= static_cast<double>(objects.size());
    // The centre goes in as a screen point, in the same coordinates as the pointer, because the
    // distance between the two drives the scale.
    m_transform.startDistanceBasedScaling(
        objects, m_state.currentMousePosition, m_toScreen(centre), m_stage.scene());
    // Closer to and farther from the selection's centre on screen, from where the distance is measured.
    platform::console(" Distance scaling active - move cursor closer/farther to scale, Enter to confirm");
    if (!showRefusal())
        show(QStringLiteral("S - Distance Scale (move cursor closer/farther, Enter to confirm)"),
            ScreenColors::purple);
}

void VirtualProductionKeys::setTransformAxis(Axis axis)
{
    const QString label = studio::TransformController::label(axis);
    // During a transform the key just changes the lock and keeps the objects. Otherwise it starts
    // a move that is locked from the beginning, so X alone does what G and then X would do.
    if (m_transform.isActive) {
        m_transform.setAxis(axis);
        platform::console(QStringLiteral(" Set transform axis to: ") + label);
    } else {
        const Objects objects = transformTargets();
        if (objects.empty()) {
            platform::console(" No objects selected for axis constraint");
            show(QStringLiteral(" No objects selected"), ScreenColors::orange);
            return;
        }
        m_transform.startTransform(Mode::move, objects, m_state.currentMousePosition, m_stage.scene());
        m_transform.setAxis(axis);
        platform::console(QStringLiteral(" Started grab mode with axis: ") + label);
        if (showRefusal())
            return;
    }
    const KeysAxisLook look = keysAxisLook(axis);
    show(QString::fromUtf8(look.message), look.color);
}

bool VirtualProductionKeys::nudge(Nudge direction)
{
    // Without a running transform an arrow nudges the selection at once, as one confirmed step.
    const bool single = !m_transform.isActive;
    if (single) {
        // With nothing selected the arrow is not taken, so the window can still use it.
        const Objects objects = transformTargets();
        if (objects.empty())
            return false;
        m_transform.startTransform(Mode::move, objects, m_state.currentMousePosition, m_stage.scene());
        // Still inactive after the start means the controller refused. The press counts as taken
        // because the user got an answer.
        if (!m_transform.isActive) {
            showRefusal();
            return true;
        }
    }
    // The wording depends on the axis lock, so it is worked out while the transform still runs,
    // before a single step is confirmed.
    const KeysNudgeMessage message = keysNudgeMessage(direction, m_transform.axis);
    m_transform.nudgeObjects(direction);
    // Only a transform begun by this very press is ended here. One begun with G stays open for
    // further nudges until Enter or Escape.
    if (single)
        m_transform.confirmTransform();
    show(message.text, message.color);
    return true;
}

void VirtualProductionKeys::deleteSelection()
{
    // Objects only: selected cameras are not deleted by this key, and a selection of cameras alone
    // counts as nothing to delete.
    const Objects objects = selectedStudioObjects();
    if (objects.empty()) {
        show(QStringLiteral(" No objects selected to delete"), ScreenColors::orange);
        return;
    }
    // The stage tells of the locked ones it keeps; they stay selected.
    const Objects deleted = m_stage.deleteUnlockedObjects(objects, &m_state.selectedObjects);
    // Nothing was deleted, so the selection stays and no count is shown over the message about the
    // refusal.
    if (deleted.empty())
        return;
    // Just the deleted ids leave, in one published change. With a deleted object a, a locked
    // object b and a camera c selected, {b, c} remains.
    std::set<QUuid> ids = m_state.selectedObjects.get();
    for (const auto& object : deleted)
        ids.erase(object->id);
    m_state.selectedObjects = std::move(ids);
    show(QStringLiteral(" Deleted %1 object(s)").arg(deleted.size()), ScreenColors::red);
}

} // namespace tessaroy::views
