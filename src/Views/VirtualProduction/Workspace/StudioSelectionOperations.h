// What the workspace does with its selection: delete the selected studio objects, select every
// studio object, duplicate the selected ones. The selection may hold camera ids and ids that name
// nothing; each operation says what becomes of them. Main thread only.
#pragma once

#include "Platform/Observe/Published.h"

#include <QUuid>

#include <set>

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

using StudioSelection = platform::Published<std::set<QUuid>>;

// Locked objects too; cameras stay; the selection is emptied whatever it held.
void deleteSelectedStudioObjects(studio::VirtualStudioManager& manager, StudioSelection& selection);
// The ids of all studio objects, no camera.
void selectAllStudioObjects(const studio::VirtualStudioManager& manager, StudioSelection& selection);
// A copy " Copy" one metre further on x and z of each selected object, appended in list order;
// the copies become the selection.
void duplicateSelectedStudioObjects(studio::VirtualStudioManager& manager, StudioSelection& selection);

} // namespace tessaroy::views
