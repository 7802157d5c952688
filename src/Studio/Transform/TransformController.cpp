/*
 * Moves, turns and scales a group of studio objects from pointer travel or nudges. A start call
 * drops locked objects, stores start values by object id and draws the axis gizmos; pointer
 * updates then compute new values from the stored ones, so repeated events don't add up; confirm
 * or cancel ends the transform and clears the stores. Distance scaling has its own start, update
 * and end calls, marked by isDistanceScaling. The handleMouse calls restart a transform on the
 * selection left by an earlier one while an axis is locked.
 */
#include "Studio/Transform/TransformController.h"

#include "Studio/StudioColors.h"

#include "Platform/Log/Console.h"

#include <QGuiApplication>
#include <QStringList>

#include <osg/MatrixTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessaroy::studio {

namespace {

// 100 points of travel move an object by 1 unit. updateMouseTransform also derives its angle and
// scale factor from this, so a change here alters all three.
constexpr double transformTravelFactor = 0.01; // scene units per point
constexpr float transformRotationDegreesPerPoint = 0.25f;
constexpr double transformScalePerPoint = 0.005;
// These three floors keep a factor above zero, so a long drag can't flatten an object or turn it
// inside out.
constexpr double transformSmallestCursorScale = 0.05;
constexpr double transformSmallestMouseScale = 0.1;
constexpr double transformSmallestDistanceScale = 0.1;
constexpr double transformSmallestReferenceDistance = 100; // points
// Compared with radians: 0.01 is a little over half a degree.
constexpr float transformSnapReportThreshold = 0.01f;
constexpr float transformDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

QString transformFlagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Rounds to the nearest multiple of step, which must not be zero: 1.3 with a step of 0.5 gives
// round(2.6) × 0.5 = 1.5.
double transformSnapped(double value, double step)
{
    return std::round(value / step) * step;
}

bool shiftHeldNow()
{
    // Asks for the keys held at this moment rather than those of the last event Qt handled, so a
    // Shift press between pointer moves counts.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

} // namespace

QString TransformController::rawValue(TransformMode mode)
{
    switch (mode) {
    case TransformMode::move:
        return QStringLiteral("move");
    case TransformMode::rotate:
        return QStringLiteral("rotate");
    case TransformMode::scale:
        return QStringLiteral("scale");
    }
    return {};
}

QString TransformController::instruction(TransformMode mode)
{
    switch (mode) {
    case TransformMode::move:
        return QStringLiteral(
            "Move: Mouse to position, X/Y/Z to constrain, Shift for snap, Enter to confirm, Esc to cancel");
    case TransformMode::rotate:
        // clang-format off
        return QStringLiteral("Rotate: Mouse to rotate, X/Y/Z to constrain, Shift for angle snap, Enter to confirm, Esc to cancel");
        // clang-format on
    case TransformMode::scale:
        // clang-format off
        return QStringLiteral("Scale: Mouse to scale, X/Y/Z to constrain, Shift for increment snap, Enter to confirm, Esc to cancel");
        // clang-format on
    }
    return {};
}

QString TransformController::label(TransformAxis axis)
{
    switch (axis) {
    case TransformAxis::free:
        return QStringLiteral("Free");
    case TransformAxis::x:
        return QStringLiteral("X-Axis");
    case TransformAxis::y:
        return QStringLiteral("Y-Axis");
    case TransformAxis::z:
        return QStringLiteral("Z-Axis");
    }
    return {};
}

osg::Vec4 TransformController::color(TransformAxis axis)
{
    switch (axis) {
    case TransformAxis::free:
        return StudioColors::white;
    case TransformAxis::x:
        return StudioColors::red;
    case TransformAxis::y:
        return StudioColors::green;
    case TransformAxis::z:
        return StudioColors::blue;
    }
    return StudioColors::white;
}

QString TransformController::description(NudgeDirection direction)
{
    switch (direction) {
    case NudgeDirection::up:
        return QStringLiteral("up");
    case NudgeDirection::down:
        return QStringLiteral("down");
    case NudgeDirection::left:
        return QStringLiteral("left");
    case NudgeDirection::right:
        return QStringLiteral("right");
    case NudgeDirection::forward:
        return QStringLiteral("forward");
    case NudgeDirection::backward:
        return QStringLiteral("backward");
    }
    return {};
}

// An empty function falls back to the real keyboard, so m_isShiftHeld can be called without a
// check.
TransformController::TransformController(std::function<bool()> isShiftHeld)
    : m_isShiftHeld(isShiftHeld ? std::move(isShiftHeld) : std::function<bool()>(shiftHeldNow))
{
}

TransformController::~TransformController()
{
    // The gizmos belong to the scene graph too and would stay in a scene that outlives the
    // controller.
    clearAxisGizmos();
}

// Splits off the locked objects and keeps the order of the rest, whose first one feeds
// currentValues. refusal is rewritten on each call: it names the locked objects even when others
// go ahead, and is emptied when none were locked.
TransformController::Objects TransformController::takeUnlocked(const Objects& objects)
{
    Objects unlocked;
    QStringList lockedNames;
    for (const auto& object : objects) {
        if (object->isLocked)
            lockedNames << object->name.get();
        else
            unlocked.push_back(object);
    }
    refusal = lockedNames.isEmpty() ? std::nullopt
                                    : std::optional<QString>(QStringLiteral("Locked, so not transformed: ")
                                        + lockedNames.join(QStringLiteral(", ")));
    return unlocked;
}

void TransformController::storeStartValues()
{
    // Entries from an earlier selection must go, since the apply and cancel methods take a stored
    // entry as leave to write an object.
    clearStoredValues();
    for (const auto& object : selectedObjects.get()) {
        m_originalPositions[object->id] = object->position;
        m_originalRotations[object->id] = object->rotation;
        m_originalScales[object->id] = object->scale;
    }
}

void TransformController::clearStoredValues()
{
    m_originalPositions.clear();
    m_originalRotations.clear();
    m_originalScales.clear();
}

// Shared start of the ordinary transforms. With no unlocked object it returns before touching
// anything but refusal. Without newAxis the current axis stays.
bool TransformController::begin(TransformMode newMode, const Objects& objects, QPointF startPoint,
    const platform::SceneNode& scene, std::optional<TransformAxis> newAxis)
{
    const Objects unlocked = takeUnlocked(objects);
    if (unlocked.empty())
        return false;
    mode = newMode;
    if (newAxis)
        axis = *newAxis;
    // A floor drag's plane lasts for one transform; the next start returns to m_freeMovePlane.
    m_activeMovePlane = m_freeMovePlane;
    isActive = true;
    m_startMousePos = startPoint;
    m_lastMousePos = startPoint;
    selectedObjects = unlocked;
    m_scene = scene.osgNode();
    // The order matters: storing reads the new selection, the delta in the current values reads
    // the stored positions, and the gizmos need the selection, the scene and isActive.
    storeStartValues();
    updateCurrentValues();
    updateAxisGizmos();
    return true;
}

void TransformController::startTransform(
    TransformMode newMode, const Objects& objects, QPointF startPoint, const platform::SceneNode& scene)
{
    begin(newMode, objects, startPoint, scene, TransformAxis::free);
}

void TransformController::setAxis(TransformAxis newAxis)
{
    // Objects don't move until the next pointer update. That one starts from the stored values
    // again, so going from free to x takes back the y or z travel made so far.
    axis = newAxis;
    updateAxisGizmos();
}

// The objects already hold their final values, so this refreshes the nodes and forgets the start
// values. The selection stays, which lets handleMouseDown begin another drag on it.
void TransformController::confirmTransform()
{
    for (const auto& object : selectedObjects.get())
        object->updateNodeTransform();
    isActive = false;
    clearAxisGizmos();
    clearStoredValues();
}

// Restores position, rotation and scale whatever the mode, because a nudge can move objects during
// a rotation or scaling too. An object without a stored value keeps what it has.
void TransformController::cancelTransform()
{
    for (const auto& object : selectedObjects.get()) {
        if (const auto found = m_originalPositions.find(object->id); found != m_originalPositions.end())
            object->position = found->second;
        if (const auto found = m_originalRotations.find(object->id); found != m_originalRotations.end())
            object->rotation = found->second;
        if (const auto found = m_originalScales.find(object->id); found != m_originalScales.end())
            object->scale = found->second;
        object->updateNodeTransform();
    }
    isActive = false;
    clearAxisGizmos();
    clearStoredValues();
}

// Reports the first selected object on behalf of the group. Starting from a copy keeps snapAngle,
// and keeps the old delta when the object has no stored position.
void TransformController::updateCurrentValues()
{
    const Objects& objects = selectedObjects.get();
    if (objects.empty())
        return;
    const StudioObject& first = *objects.front();
    TransformValues values = currentValues;
    values.position = first.position;
    values.rotation = first.rotation;
    values.scale = first.scale;
    if (const auto found = m_originalPositions.find(first.id); found != m_originalPositions.end())
        values.delta = first.position.get() - found->second;
    currentValues = values;
}

void TransformController::updateSnapMode()
{
    const bool wasSnapping = isSnapMode;
    isSnapMode = m_isShiftHeld();
    if (wasSnapping == isSnapMode)
        return;
    if (!isSnapMode) {
        platform::console("🔓 FREE MODE: No snapping");
        return;
    }
    switch (mode.get()) {
    case TransformMode::rotate:
        platform::console(QStringLiteral("🔒 SNAP MODE: Rotation will snap to %1° increments")
                              .arg(std::lround(snapAngleIncrement * transformDegreesPerRadian)));
        break;
    case TransformMode::move:
        platform::console("🔒 SNAP MODE: Movement will snap to grid");
        break;
    case TransformMode::scale:
        platform::console("🔒 SNAP MODE: Scale will snap to increments");
        break;
    }
}

void TransformController::applyMove(double dX, double dY)
{
    const bool snapping = isSnapMode;
    // Snapping rounds the resulting coordinate, not the travel, so objects land on the grid
    // wherever they began: from 1.2, a travel of 0.4 with a step of 0.5 gives 1.6, then 1.5.
    // Coordinates the drag doesn't drive stay unrounded.
    const auto moved = [&](double start, double travel) {
        const double value = start + travel;
        return snapping ? transformSnapped(value, moveSnapStep) : value;
    };
    for (const auto& object : selectedObjects.get()) {
        const auto found = m_originalPositions.find(object->id);
        if (found == m_originalPositions.end())
            continue;
        osg::Vec3d position = found->second;
        switch (axis.get()) {
        case TransformAxis::free:
            position.x() = moved(position.x(), dX);
            // The work cameras look along -z, so the pointer going up goes away from them.
            if (m_activeMovePlane == FreeMovePlane::floor)
                position.z() = moved(position.z(), -dY);
            else
                position.y() = moved(position.y(), dY);
            break;
        case TransformAxis::x:
            position.x() = moved(position.x(), dX);
            break;
        case TransformAxis::y:
            position.y() = moved(position.y(), dY);
            break;
        case TransformAxis::z:
            // Movement along z follows the pointer's sideways travel, as x does; its vertical
            // travel has no effect.
            position.z() = moved(position.z(), dX);
            break;
        }
        object->position = position;
        object->updateNodeTransform();
    }
}

// Takes radians. Snapping rounds the turn, not the final rotation: with a 15° step, a 20° turn
// becomes 15°, and an object that began at 10° ends at 25°. The angle for display goes out in
// degrees, and is emptied when not snapping.
void TransformController::applyRotation(float angle, const QString& snapReport)
{
    if (isSnapMode) {
        const float snapped = std::round(angle / snapAngleIncrement) * snapAngleIncrement;
        TransformValues values = currentValues;
        values.snapAngle = snapped * transformDegreesPerRadian;
        currentValues = values;
        if (std::abs(snapped - angle) > transformSnapReportThreshold)
            platform::console(snapReport + QString::number(angle * transformDegreesPerRadian)
                + QStringLiteral("° → ") + QString::number(snapped * transformDegreesPerRadian)
                + QStringLiteral("°"));
        angle = snapped;
    } else {
        TransformValues values = currentValues;
        values.snapAngle = std::nullopt;
        currentValues = values;
    }
    for (const auto& object : selectedObjects.get()) {
        const auto found = m_originalRotations.find(object->id);
        if (found == m_originalRotations.end())
            continue;
        osg::Vec3d rotation = found->second;
        switch (axis.get()) {
        case TransformAxis::free:
        case TransformAxis::y:
            rotation.y() += angle;
            break;
        case TransformAxis::x:
            rotation.x() += angle;
            break;
        case TransformAxis::z:
            rotation.z() += angle;
            break;
        }
        object->rotation = rotation;
        object->updateNodeTransform();
    }
}

void TransformController::applyScale(double factor)
{
    for (const auto& object : selectedObjects.get()) {
        const auto found = m_originalScales.find(object->id);
        if (found == m_originalScales.end())
            continue;
        osg::Vec3d scale = found->second;
        switch (axis.get()) {
        case TransformAxis::free:
            scale *= factor;
            break;
        case TransformAxis::x:
            scale.x() *= factor;
            break;
        case TransformAxis::y:
            scale.y() *= factor;
            break;
        case TransformAxis::z:
            scale.z() *= factor;
            break;
        }
        object->scale = scale;
        object->updateNodeTransform();
    }
}

void TransformController::updateTransformWithMouse(QPointF mousePos)
{
    if (!isActive)
        return;
    updateSnapMode();
    const double dX = static_cast<float>(mousePos.x() - m_startMousePos.x()) * transformTravelFactor;
    // Screen y grows downwards; subtracting this way round makes upward travel positive.
    const double dY = static_cast<float>(m_startMousePos.y() - mousePos.y()) * transformTravelFactor;
    const float travel = static_cast<float>(mousePos.x() - m_startMousePos.x());
    switch (mode.get()) {
    case TransformMode::move:
        applyMove(dX, dY);
        updateGizmoPositions();
        break;
    case TransformMode::rotate:
        // Converts points to radians as if they were degrees, then takes a quarter: 360 points
        // give 90°.
        applyRotation(travel * std::numbers::pi_v<float> / 180.0f * transformRotationDegreesPerPoint,
            QStringLiteral("🔒 SNAP: "));
        break;
    case TransformMode::scale: {
        const double factor = std::max(transformSmallestCursorScale, 1 + travel * transformScalePerPoint);
        // The floor is applied again because rounding to a step can bring a small factor down to
        // 0.
        applyScale(isSnapMode
                ? std::max(transformSmallestCursorScale, transformSnapped(factor, scaleSnapStep))
                : factor);
        break;
    }
    }
    m_lastMousePos = mousePos;
    updateCurrentValues();
    updateGizmoPositions();
}

// Steps from where the objects are now, not from the stored start, so nudges add up. The stored
// start is left alone, which is why cancelTransform takes nudges back as well. The amount isn't
// snapped.
void TransformController::nudgeObjects(NudgeDirection direction, float amount)
{
    const Objects& objects = selectedObjects.get();
    if (!isActive || objects.empty()) {
        platform::console(QStringLiteral("⚠️ Cannot nudge: isActive=") + transformFlagText(isActive)
            + QStringLiteral(", objects=") + QString::number(objects.size()));
        return;
    }
    platform::console(QStringLiteral("🎯 Nudging %1 objects %2 by %3 on axis %4")
                          .arg(objects.size())
                          .arg(description(direction))
                          .arg(amount)
                          .arg(label(axis)));
    const TransformAxis constraint = axis;
    for (const auto& object : objects) {
        osg::Vec3d position = object->position;
        // Points into the local copy of the position and picks the one coordinate to change; it
        // stays null when the locked axis rules the direction out.
        double* component = nullptr;
        double sign = 1;
        QString prefix;
        switch (direction) {
        case NudgeDirection::up:
        case NudgeDirection::down: {
            const bool up = direction == NudgeDirection::up;
            sign = up ? 1 : -1;
            // Up and down drive z while z is locked, y while y or nothing is locked, and are
            // blocked on x.
            if (constraint == TransformAxis::z) {
                component = &position.z();
                prefix = up ? QStringLiteral("   Z+ nudge (via up arrow): ")
                            : QStringLiteral("   Z- nudge (via down arrow): ");
            } else if (constraint != TransformAxis::x) {
                component = &position.y();
                prefix = up ? QStringLiteral("   Y+ nudge: ") : QStringLiteral("   Y- nudge: ");
            }
            break;
        }
        case NudgeDirection::left:
        case NudgeDirection::right:
            sign = direction == NudgeDirection::right ? 1 : -1;
            if (constraint == TransformAxis::free || constraint == TransformAxis::x) {
                component = &position.x();
                prefix = sign > 0 ? QStringLiteral("   X+ nudge: ") : QStringLiteral("   X- nudge: ");
            }
            break;
        case NudgeDirection::forward:
        case NudgeDirection::backward:
            sign = direction == NudgeDirection::forward ? 1 : -1;
            if (constraint == TransformAxis::free || constraint == TransformAxis::z) {
                component = &position.z();
                prefix = QStringLiteral("   Z nudge: ");
            }
            break;
        }
        if (!component) {
            platform::console(QStringLiteral("   Movement blocked by axis constraint: ") + label(constraint));
            continue;
        }
        const double before = *component;
        *component += sign * static_cast<double>(amount);
        object->position = position;
        object->updateNodeTransform();
        platform::console(
            prefix + QString::number(before) + QStringLiteral(" → ") + QString::number(*component));
    }
    updateCurrentValues();
    updateGizmoPositions();
    platform::console("✅ Nudge complete - gizmos updated");
}

// Tells whether the press landed on a selected object while an axis is locked. The press itself
// activates nothing; handleMouseDrag waits for enough travel. Ids are compared rather than
// pointers, so a new handle for the same camera still matches.
bool TransformController::handleMouseDown(QPointF at, const std::shared_ptr<StudioObject>& on)
{
    if (axis == TransformAxis::free || !on)
        return false;
    const Objects& objects = selectedObjects.get();
    if (std::ranges::none_of(objects, [&](const auto& object) { return object->id == on->id; }))
        return false;
    m_dragStartPoint = at;
    m_startMousePos = at;
    m_lastMousePos = at;
    isDragging = false;
    return true;
}

void TransformController::handleMouseDrag(QPointF to)
{
    if (axis == TransformAxis::free || selectedObjects->empty())
        return;
    const QPointF travel = to - m_dragStartPoint;
    const double distance = std::hypot(travel.x(), travel.y());
    // Passing the threshold starts the transform anew from the press point, so the travel made
    // while waiting isn't lost: with a threshold of 5, a first drag of 6 points moves by all 6.
    // Start values are stored here because confirmTransform cleared those of the previous drag.
    if (!isDragging && distance > minimumDragDistance) {
        isDragging = true;
        isActive = true;
        m_startMousePos = m_dragStartPoint;
        m_lastMousePos = m_dragStartPoint;
        storeStartValues();
        updateAxisGizmos();
    }
    if (isDragging)
        updateTransformWithMouse(to);
}

void TransformController::handleMouseUp()
{
    // A press and release below the threshold has changed nothing, so there is nothing to confirm.
    if (isDragging)
        confirmTransform();
    isDragging = false;
}

bool TransformController::isMouseTransformActive() const
{
    return isActive && axis != TransformAxis::free;
}

// Keeps the axis that is set, where startTransform resets it to free.
void TransformController::startMouseTransform(
    TransformMode newMode, const Objects& objects, QPointF mousePosition, const platform::SceneNode& scene)
{
    if (!begin(newMode, objects, mousePosition, scene, std::nullopt))
        return;
    platform::console(QStringLiteral("🎯 Started mouse transform: %1 on %2 for %3 objects")
                          .arg(rawValue(mode), label(axis))
                          .arg(selectedObjects->size()));
}

void TransformController::startFloorDrag(
    const Objects& objects, QPointF mousePosition, const platform::SceneNode& scene)
{
    startMouseTransform(TransformMode::move, objects, mousePosition, scene);
    if (!isActive)
        return;
    // Must follow the start, which resets the plane. The gizmos are then rebuilt, because the
    // start drew them for the default plane. The plane has an effect just while the axis is free.
    m_activeMovePlane = FreeMovePlane::floor;
    updateAxisGizmos();
}

void TransformController::updateMouseTransform(QPointF mousePosition)
{
    if (!isActive)
        return;
    updateSnapMode();
    const double dX = static_cast<float>(mousePosition.x() - m_startMousePos.x()) * transformTravelFactor;
    const double dY = static_cast<float>(m_startMousePos.y() - mousePosition.y()) * transformTravelFactor;
    switch (mode.get()) {
    case TransformMode::move:
        applyMove(dX, dY);
        break;
    case TransformMode::rotate:
        // 100 points make dX 1, which gives a quarter turn.
        applyRotation(
            static_cast<float>(dX) * std::numbers::pi_v<float> / 2, QStringLiteral("🔒 MOUSE SNAP: "));
        break;
    case TransformMode::scale: {
        // 100 points to the right double the size; 90 or more to the left reach the floor of 0.1.
        const double factor = std::max(transformSmallestMouseScale, 1 + dX);
        applyScale(isSnapMode ? std::max(transformSmallestMouseScale, transformSnapped(factor, scaleSnapStep))
                              : factor);
        break;
    }
    }
    updateCurrentValues();
    updateGizmoPositions();
}

// Scales by how far the pointer is from centreOnScreen. It sets itself up without begin and stores
// just the scales, the one thing its updates change on an object.
void TransformController::startDistanceBasedScaling(
    const Objects& objects, QPointF startPoint, QPointF centreOnScreen, const platform::SceneNode& scene)
{
    const Objects unlocked = takeUnlocked(objects);
    if (unlocked.empty()) {
        platform::console("⚠️ No objects selected for distance-based scaling");
        return;
    }
    mode = TransformMode::scale;
    axis = TransformAxis::free;
    isActive = true;
    isDistanceScaling = true;
    selectedObjects = unlocked;
    m_scene = scene.osgNode();
    m_scaleCentre = centreOnScreen;
    const QPointF out = startPoint - centreOnScreen;
    const double reach = std::hypot(out.x(), out.y());
    // A pointer that starts near the centre measures from a point the reference distance behind it on
    // the same line, so the scale still starts at 1 and a short move never scales by much.
    if (reach < transformSmallestReferenceDistance) {
        // Centre (0, 0) and start (30, 40) give a reach of 50 and direction (0.6, 0.8), so the
        // centre moves to (-30, -40), 100 points from the start. On the centre itself there is no
        // direction, so one is chosen.
        const QPointF direction = reach > 0 ? out / reach : QPointF(1, 0);
        m_scaleCentre = startPoint - direction * transformSmallestReferenceDistance;
    }
    // At least 100, so the division in updateDistanceBasedScaling can't be by zero.
    m_scaleReferenceDistance = std::max(reach, transformSmallestReferenceDistance);
    m_originalScales.clear();
    for (const auto& object : unlocked)
        m_originalScales[object->id] = object->scale;
    updateCurrentValues();
    updateAxisGizmos();
    platform::console(QStringLiteral("📏 Started distance-based scaling for %1 objects").arg(unlocked.size()));
    platform::console(QStringLiteral("   Reference distance: %1px").arg(m_scaleReferenceDistance, 0, 'f', 1));
}

void TransformController::updateDistanceBasedScaling(QPointF currentMousePos)
{
    if (!isActive || !isDistanceScaling)
        return;
    const QPointF travel = currentMousePos - m_scaleCentre;
    const double distance = std::hypot(travel.x(), travel.y());
    // With a reference of 200 points, a distance of 300 gives 1.5 and 100 gives 0.5. Shift
    // snapping isn't applied here.
    const double factor = std::max(transformSmallestDistanceScale, distance / m_scaleReferenceDistance);
    applyScale(factor);
    updateCurrentValues();
    updateGizmoPositions();
    // Thins out the log: 120.7 is cut to 120 and reported, 121 is not.
    if (static_cast<long long>(distance) % 10 == 0)
        platform::console(
            QStringLiteral("📏 Distance scaling: %1px → %2x").arg(distance, 0, 'f', 0).arg(factor, 0, 'f', 2));
}

void TransformController::confirmDistanceScaling()
{
    if (!isDistanceScaling)
        return;
    for (const auto& object : selectedObjects.get())
        object->updateNodeTransform();
    isActive = false;
    isDistanceScaling = false;
    clearAxisGizmos();
    clearStoredValues();
    platform::console("✅ Distance-based scaling confirmed");
}

void TransformController::cancelDistanceScaling()
{
    if (!isDistanceScaling)
        return;
    // Restores scale alone, from the values stored at the start.
    for (const auto& object : selectedObjects.get()) {
        const auto found = m_originalScales.find(object->id);
        if (found == m_originalScales.end())
            continue;
        object->scale = found->second;
        object->updateNodeTransform();
    }
    isActive = false;
    isDistanceScaling = false;
    clearAxisGizmos();
    clearStoredValues();
    platform::console("❌ Distance-based scaling cancelled");
}

} // namespace tessaroy::studio
