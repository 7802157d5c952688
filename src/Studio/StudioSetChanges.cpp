/*
 * Passes change notices from a stage on to one callback. The constructor listens to the two lists,
 * then followMembers listens to the properties of what they hold; a list change repeats that
 * second step before the callback runs. List and member subscriptions sit in separate bags so that
 * one can be renewed without the other.
 */
#include "Studio/StudioSetChanges.h"

#include "Studio/VirtualStudioManager.h"

namespace tessaroy::studio {

StudioSetChanges::StudioSetChanges(VirtualStudioManager& stage, std::function<void()> changed)
    : m_stage(stage)
    , m_changed(std::move(changed))
{
    const auto listChanged = [this](const auto&) {
        followMembers();
        m_changed();
    };
    m_lists += m_stage.studioObjects.didChange.connect(listChanged);
    m_lists += m_stage.virtualCameras.didChange.connect(listChanged);
    followMembers();
}

void StudioSetChanges::followMembers()
{
    // Without this, objects that stay on the stage would gain a second set of connections at each
    // list change and report one edit twice.
    m_members.clear();
    const auto changed = [this](const auto&) { m_changed(); };
    for (const auto& object : m_stage.studioObjects.get()) {
        m_members += object->name.didChange.connect(changed);
        m_members += object->position.didChange.connect(changed);
        m_members += object->rotation.didChange.connect(changed);
        m_members += object->scale.didChange.connect(changed);
        m_members += object->isVisible.didChange.connect(changed);
        m_members += object->isLocked.didChange.connect(changed);
        m_members += object->ledWallContentType.didChange.connect(changed);
        m_members += object->connectedCameraFeedID.didChange.connect(changed);
    }
    for (const auto& camera : m_stage.virtualCameras.get()) {
        m_members += camera->name.didChange.connect(changed);
        m_members += camera->position.didChange.connect(changed);
        m_members += camera->rotation.didChange.connect(changed);
        m_members += camera->focalLength.didChange.connect(changed);
        m_members += camera->isVisible.didChange.connect(changed);
    }
}

} // namespace tessaroy::studio
