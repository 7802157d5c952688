/*
 * Keeps the selection as a flag on each stage object instead of a separate list, so
 * getSelectedObjects finds it by scanning studioObjects. Selecting clears the flags of the whole
 * stage before setting the wanted ones. Deletion works on the result of that scan, passes over
 * locked objects and announces them through deletionRefused. The outline that shows a selection is
 * a child node recognised by its name, which the test and reset methods look up and set up again.
 */
#include "Studio/VirtualStudioManager.h"

#include "Studio/StudioConsoleText.h"

#include "Platform/Log/Console.h"

#include <QTimer>

#include <algorithm>

namespace tessaroy::studio {

namespace {

// Matches part of the name, so a prefix or suffix around the marker still counts as an outline.
bool isSelectionOutline(const platform::SceneNode& node) { return node.name().contains(QLatin1String("selection_outline")); }

// Looks at direct children only, not deeper in the tree, and gives nullopt when none is an
// outline.
std::optional<platform::SceneNode> firstOutlineChild(const platform::SceneNode& node)
{
    for (const auto& child : node.children()) {
        if (isSelectionOutline(child))
            return child;
    }
    return std::nullopt;
}

} // namespace

// The object must not be null. Its flag is set after the clearing loop, which would otherwise
// switch it off again.
void VirtualStudioManager::selectObject(const SharedStudioObject& object)
{
    for (const auto& each : studioObjects.get())
        each->setSelected(false);
    object->setSelected(true);
    platform::console(QStringLiteral("✅ Selected object: ") + object->name.get());
}

// An empty list amounts to clearing the selection. The number printed is the length of the list,
// so an object passed twice counts twice.
void VirtualStudioManager::selectObjects(const std::vector<SharedStudioObject>& objects)
{
    for (const auto& each : studioObjects.get())
        each->setSelected(false);
    for (const auto& each : objects)
        each->setSelected(true);
    platform::console(QStringLiteral("✅ Selected %1 objects").arg(objects.size()));
}

// The result follows the order of the stage, not the order in which objects were selected.
std::vector<VirtualStudioManager::SharedStudioObject> VirtualStudioManager::getSelectedObjects() const
{
    std::vector<SharedStudioObject> selected;
    std::ranges::copy_if(studioObjects.get(), std::back_inserter(selected), [](const auto& each) { return each->isSelected.get(); });
    return selected;
}

void VirtualStudioManager::clearSelection()
{
    for (const auto& each : studioObjects.get())
        each->setSelected(false);
    platform::console("🔄 Cleared all selections");
}

void VirtualStudioManager::deleteSelectedObjects()
{
    const auto deleted = deleteUnlockedObjects(getSelectedObjects(), nullptr);
    platform::console(QStringLiteral("🗑️ Deleted %1 selected objects").arg(deleted.size()));
}

// Returns the objects that were deleted, in the order given. The list comes by value, so the loop
// does not depend on studioObjects while deleteObject runs. askedOn is not read here, only handed
// on with the signal; deleteSelectedObjects passes null.
std::vector<VirtualStudioManager::SharedStudioObject> VirtualStudioManager::deleteUnlockedObjects(
    std::vector<SharedStudioObject> objects, const Selection* askedOn)
{
    std::vector<SharedStudioObject> deleted;
    QStringList lockedNames;
    for (const auto& each : objects) {
        if (each->isLocked) {
            lockedNames << each->name.get();
            continue;
        }
        deleteObject(each);
        deleted.push_back(each);
    }
    // Reported once for the whole batch, after the unlocked objects are gone. Locked objects A and
    // B are printed as ["A", "B"].
    if (!lockedNames.isEmpty()) {
        platform::console(QStringLiteral(" Blocked deletion of locked objects: [\"%1\"]")
                              .arg(lockedNames.join(QStringLiteral("\", \""))));
        deletionRefused.emit(lockedNames, askedOn);
    }
    return deleted;
}

QString VirtualStudioManager::deletionRefusalText(qsizetype lockedCount)
{
    return QStringLiteral(" Cannot delete %1 locked object(s)").arg(lockedCount);
}

void VirtualStudioManager::testSelectionSystem()
{
    // A copy of the list, so the loop and the later steps see the same objects throughout.
    const auto objects = studioObjects.get();
    platform::console("🧪 TESTING SELECTION SYSTEM");
    platform::console(QStringLiteral("   Total objects: %1").arg(objects.size()));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto& object = objects[i];
        const platform::SceneNode node = object->node;
        const osg::BoundingBox bounds = node.bounds();
        // Looked up before any repair, so the highlight flag printed below tells how the object
        // was found.
        const auto outline = firstOutlineChild(node);
        platform::console(QStringLiteral("   Object %1: ").arg(i) + object->name.get());
        platform::console(QStringLiteral("     - Node name: ") + (node.name().isEmpty() ? QStringLiteral("unnamed") : node.name()));
        platform::console(QStringLiteral("     - Node position: ") + consoleVectorText(node.position()));
        platform::console(QStringLiteral("     - Object position: ") + consoleVectorText(object->position.get()));
        platform::console(QStringLiteral("     - Node bounds: (") + consoleVectorText(osg::Vec3d(bounds._min)) + QStringLiteral(", ")
            + consoleVectorText(osg::Vec3d(bounds._max)) + u')');
        platform::console(QStringLiteral("     - Has geometry: ") + consoleFlag(node.geometry().has_value()));
        platform::console(QStringLiteral("     - Has highlight: ") + consoleFlag(outline.has_value()));
        platform::console(QStringLiteral("     - Is selected: ") + consoleFlag(object->isSelected.get()));
        if (outline) {
            platform::console(QStringLiteral("     - Highlight position: ") + consoleVectorText(outline->position()));
        } else {
            platform::console("     - ⚠️ Missing selection outline, setting up now...");
            object->setupHighlightAfterGeometry();
        }
    }
    if (objects.empty())
        return;
    const auto first = objects.front();
    platform::console(QStringLiteral("🎯 Testing selection on: ") + first->name.get());
    first->setSelected(true);
    // The lambda holds a shared pointer, so the object outlives a deletion during the three
    // seconds. It ends up deselected whatever its flag was before the test.
    QTimer::singleShot(3000, Qt::PreciseTimer, [first] {
        first->setSelected(false);
        platform::console("🔄 Deselected test object");
    });
}

// Removes each direct child that counts as an outline before setting up a new one, so old outlines
// do not pile up. Selection flags are not written here.
void VirtualStudioManager::resetObjectHighlights()
{
    platform::console("🔄 Resetting all object highlights...");
    const auto objects = studioObjects.get();
    for (const auto& object : objects) {
        for (auto& child : object->node.children()) {
            if (isSelectionOutline(child))
                child.removeFromParent();
        }
        object->setupHighlightAfterGeometry();
    }
    platform::console(QStringLiteral("✅ Reset highlights for %1 objects").arg(objects.size()));
}

} // namespace tessaroy::studio
