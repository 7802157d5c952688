// What the workspace does with its selection: delete the selected studio objects, select every
// studio object, duplicate the selected ones. The selection may hold camera ids and ids that name
// nothing; each operation says what becomes of them. Main thread only.
#pragma once

#include "Platform/Observe/Published.h"

#include <osg/Vec3d>

#include <QUuid>

#include <memory>
#include <set>

namespace tessaroy::studio {
class StudioObject;
class VirtualStudioManager;
} // namespace tessaroy::studio

namespace tessaroy::views {

using StudioSelection = platform::Published<std::set<QUuid>>;

// Locked objects stay, and stay selected; cameras stay; every other id leaves the selection.
void deleteSelectedStudioObjects(studio::VirtualStudioManager& manager, StudioSelection& selection);
// The ids of all studio objects, no camera.
void selectAllStudioObjects(const studio::VirtualStudioManager& manager, StudioSelection& selection);
// A copy " Copy" one metre further on x and z of each selected object, appended in list order;
// the copies become the selection.
void duplicateSelectedStudioObjects(studio::VirtualStudioManager& manager, StudioSelection& selection);
// One copy " Copy" of `source`, `offset` from it, appended to the stage; the selection stays.
std::shared_ptr<studio::StudioObject> addStudioObjectCopy(
    studio::VirtualStudioManager& manager, const studio::StudioObject& source, const osg::Vec3d& offset);

} // namespace tessaroy::views
