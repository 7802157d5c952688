#include "Views/VirtualProduction/AlternateViewport/ModalTransform.h"

#include "Views/VirtualProduction/AlternateViewport/ViewportInteraction.h"

#include "Studio/VirtualStudioManager.h"

#include <algorithm>
#include <utility>

namespace tessaroy::views {

namespace {

std::shared_ptr<studio::StudioObject> modalTransformObject(const studio::VirtualStudioManager& stage, const QUuid& id)
{
    const auto& objects = stage.studioObjects.get();
    const auto found = std::ranges::find_if(objects, [&](const auto& object) { return object->id == id; });
    return found == objects.end() ? nullptr : *found;
}

} // namespace

ModalTransform::ModalTransform(studio::VirtualStudioManager& stage, StudioWorkspaceState& state)
    : m_stage(stage)
    , m_state(state)
{
}

void ModalTransform::enter(TransformMode mode)
{
    if (m_state.selectedObjects->empty())
        return;
    // Stored at once, so a cancel restores the values of the moment the key was pressed.
    m_isTransforming = true;
    m_axis = TransformAxis::free;
    m_stored.clear();
    for (const QUuid& id : m_state.selectedObjects.get())
        if (const auto object = modalTransformObject(m_stage, id))
            m_stored[id] = {object->position, object->rotation, object->scale};
    m_state.transformMode = mode;
    ViewportInteraction::postTransformStarted(mode);
}

void ModalTransform::setAxis(TransformAxis axis)
{
    if (m_isTransforming)
        m_axis = axis;
}

void ModalTransform::confirm()
{
    m_stored.clear();
    end();
}

void ModalTransform::cancel()
{
    const auto stored = std::exchange(m_stored, {});
    // Objects deleted meanwhile are skipped.
    for (const auto& [id, values] : stored) {
        if (const auto object = modalTransformObject(m_stage, id)) {
            object->position = values.position;
            object->rotation = values.rotation;
            object->scale = values.scale;
            object->updateNodeTransform();
        }
    }
    end();
}

void ModalTransform::end()
{
    m_isTransforming = false;
    m_axis = TransformAxis::free;
    ViewportInteraction::postTransformEnded();
}

} // namespace tessaroy::views
