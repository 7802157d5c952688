/*
 * Runs a keyboard-driven transform of the selected objects from entry to confirm or cancel.
 * Entering copies the objects' values into m_stored and starts the TransformController, pointer
 * moves and axis choices are then passed on to that controller, and both ways out finish in end().
 * The controller does the moving, while m_stored exists just for cancelling. Started and ended
 * notifications are posted last, so listeners find the state already changed.
 */
#include "Views/VirtualProduction/AlternateViewport/ModalTransform.h"

#include "Views/VirtualProduction/AlternateViewport/ViewportInteraction.h"
#include "Views/VirtualProduction/Viewport/ViewportPicking.h"

#include "Studio/Transform/TransformController.h"
#include "Studio/VirtualStudioManager.h"

#include <utility>

namespace tessaroy::views {

namespace {

studio::TransformController::TransformMode modalTransformControllerMode(TransformMode mode)
{
    switch (mode) {
    case TransformMode::move:
        return studio::TransformController::TransformMode::move;
    case TransformMode::rotate:
        return studio::TransformController::TransformMode::rotate;
    case TransformMode::scale:
        return studio::TransformController::TransformMode::scale;
    }
    // Reached just for a value outside the enumerators. The switch has no default, so a compiler
    // that checks switches can point out a newly added mode.
    return studio::TransformController::TransformMode::move;
}

studio::TransformController::TransformAxis modalTransformControllerAxis(ModalTransform::TransformAxis axis)
{
    switch (axis) {
    case ModalTransform::TransformAxis::free:
        return studio::TransformController::TransformAxis::free;
    case ModalTransform::TransformAxis::x:
        return studio::TransformController::TransformAxis::x;
    case ModalTransform::TransformAxis::y:
        return studio::TransformController::TransformAxis::y;
    case ModalTransform::TransformAxis::z:
        return studio::TransformController::TransformAxis::z;
    }
    return studio::TransformController::TransformAxis::free;
}

} // namespace

ModalTransform::ModalTransform(studio::VirtualStudioManager& stage, StudioWorkspaceState& state)
    : m_stage(stage)
    , m_state(state)
    , m_controller(std::make_unique<studio::TransformController>())
{
    // Set once, as the controller lives as long as this object; a free move then stays on the
    // floor.
    m_controller->setFreeMovePlane(studio::TransformController::FreeMovePlane::floor);
}

// Defined here because the header merely declares TransformController, and unique_ptr needs the
// complete type to delete it.
ModalTransform::~ModalTransform() = default;

void ModalTransform::enter(TransformMode mode, QPointF pointer)
{
    // An empty selection changes nothing at all: a transform already running goes on and no
    // notification is posted.
    if (m_state.selectedObjects->empty())
        return;
    // Stored at once, so a cancel restores the values of the moment the key was pressed.
    m_isTransforming = true;
    m_axis = TransformAxis::free;
    // Entries of an earlier selection must go, or a cancel would also put those objects back.
    // Entering again while running moves the restore point: an object taken from x = 1 to x = 3
    // and then entered for rotation goes back to 3 on cancel.
    m_stored.clear();
    const studio::TransformController::Objects objects
        = transformTargetsOf(m_stage, m_state.selectedObjects.get());
    for (const auto& object : objects)
        m_stored[object->id] = {object->position, object->rotation, object->scale};
    // Entering again starts from where the objects are now, whichever of them are unlocked.
    if (m_controller->isActive)
        m_controller->confirmTransform();
    m_controller->startTransform(modalTransformControllerMode(mode), objects, pointer, m_stage.scene());
    m_state.transformMode = mode;
    ViewportInteraction::postTransformStarted(mode);
}

void ModalTransform::follow(QPointF pointer)
{
    if (m_isTransforming)
        m_controller->updateTransformWithMouse(pointer);
}

void ModalTransform::setAxis(TransformAxis axis)
{
    if (!m_isTransforming)
        return;
    // Kept beside the controller's own axis so that axis() can answer; the two are changed
    // together here, and enter and end reset this one to free.
    m_axis = axis;
    m_controller->setAxis(modalTransformControllerAxis(axis));
}

void ModalTransform::confirm()
{
    // The controller may have nothing active, yet the stored values are still dropped and the end
    // still posted.
    if (m_controller->isActive)
        m_controller->confirmTransform();
    m_stored.clear();
    end();
}

void ModalTransform::cancel()
{
    if (m_controller->isActive)
        m_controller->cancelTransform();
    // The stored values also cover the locked objects the controller left out, and whatever else
    // changed an object meanwhile.
    const auto stored = std::exchange(m_stored, {});
    // The objects are looked up afresh by id, since pointers kept from entry could belong to
    // objects no longer on the stage.
    std::set<QUuid> ids;
    for (const auto& [id, values] : stored)
        ids.insert(id);
    // Objects and cameras deleted meanwhile are skipped.
    for (const auto& object : transformTargetsOf(m_stage, ids)) {
        // at() throws for an unknown id, so this relies on the lookup returning just objects whose
        // ids were asked for.
        const StoredTransform& values = stored.at(object->id);
        object->position = values.position;
        object->rotation = values.rotation;
        object->scale = values.scale;
        // The three assignments change the object's values; this call brings its scene node in
        // line with them.
        object->updateNodeTransform();
    }
    end();
}

// Leaves the workspace's transformMode as enter set it, so the last mode stays chosen after the
// transform is over.
void ModalTransform::end()
{
    m_isTransforming = false;
    m_axis = TransformAxis::free;
    ViewportInteraction::postTransformEnded();
}

} // namespace tessaroy::views
