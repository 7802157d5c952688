#include "Views/VirtualProduction/Workspace/StudioSelectionOperations.h"

#include "Views/VirtualProduction/Workspace/StudioObjectCopy.h"

#include "Studio/VirtualStudioManager.h"

namespace tessaroy::views {

namespace {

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
    for (const auto& object : selectionOperationSources(manager, selection.get()))
        manager.deleteObject(object);
    selection = std::set<QUuid>();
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
    const auto sources = selectionOperationSources(manager, selection.get());
    std::set<QUuid> copies;
    for (const auto& source : sources) {
        const osg::Vec3d position = source->position.get() + osg::Vec3d(1, 0, 1);
        auto copy = copiedStudioObject(*source, source->name.get() + QStringLiteral(" Copy"), position);
        auto objects = manager.studioObjects.get();
        objects.push_back(copy);
        manager.studioObjects = std::move(objects);
        platform::SceneNode(manager.scene()).addChild(copy->node);
        copies.insert(copy->id);
    }
    selection = std::move(copies);
}

} // namespace tessaroy::views
