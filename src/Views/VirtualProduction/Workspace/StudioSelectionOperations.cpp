/*
 * Turns the selected ids into objects of the stage, acts on them and publishes a new selection.
 * Published lists and sets are not edited in place: a changed copy is assigned whole. Delete and
 * duplicate share one lookup, so they agree on which ids count.
 */
#include "Views/VirtualProduction/Workspace/StudioSelectionOperations.h"

#include "Views/VirtualProduction/Workspace/StudioObjectCopy.h"

#include "Studio/VirtualStudioManager.h"

namespace tessaroy::views {

namespace {

// Walks the stage's list, not the id set, so the result is in stage order and ids of cameras or of
// nothing drop out.
std::vector<std::shared_ptr<studio::StudioObject>> selectionOperationSources(
    const studio::VirtualStudioManager& manager, const std::set<QUuid>& selection)
{
    std::vector<std::shared_ptr<studio::StudioObject>> sources;
    for (const auto& object : manager.studioObjects.get())
        if (selection.contains(object->id))
            sources.push_back(object);
    return sources;
}

} // namespace

void deleteSelectedStudioObjects(studio::VirtualStudioManager& manager, StudioSelection& selection)
{
    // These shared pointers keep deleted objects alive, so that isLocked can still be read after
    // the deletion.
    const auto sources = selectionOperationSources(manager, selection.get());
    manager.deleteUnlockedObjects(sources, &selection);
    // What the stage refused stays selected.
    std::set<QUuid> kept;
    for (const auto& object : sources)
        if (object->isLocked)
            kept.insert(object->id);
    // With an unlocked A, a locked B and a camera C selected, just B's id is left.
    selection = std::move(kept);
}

void selectAllStudioObjects(const studio::VirtualStudioManager& manager, StudioSelection& selection)
{
    std::set<QUuid> all;
    for (const auto& object : manager.studioObjects.get())
        all.insert(object->id);
    selection = std::move(all);
}

void duplicateSelectedStudioObjects(studio::VirtualStudioManager& manager, StudioSelection& selection)
{
    // Gathered before the first copy, because addStudioObjectCopy replaces the object list that a
    // direct loop would be walking.
    const auto sources = selectionOperationSources(manager, selection.get());
    std::set<QUuid> copies;
    // A source at (2, 0, -3) gets its copy at (3, 0, -2). With no source the selection ends empty.
    for (const auto& source : sources)
        copies.insert(addStudioObjectCopy(manager, *source, osg::Vec3d(1, 0, 1))->id);
    selection = std::move(copies);
}

std::shared_ptr<studio::StudioObject> addStudioObjectCopy(
    studio::VirtualStudioManager& manager, const studio::StudioObject& source, const osg::Vec3d& offset)
{
    // Names are not made unique: copying "Desk Copy" gives "Desk Copy Copy".
    auto copy = copiedStudioObject(
        source, source.name.get() + QStringLiteral(" Copy"), source.position.get() + offset);
    auto objects = manager.studioObjects.get();
    objects.push_back(copy);
    manager.studioObjects = std::move(objects);
    platform::SceneNode(manager.scene()).addChild(copy->node);
    return copy;
}

} // namespace tessaroy::views
