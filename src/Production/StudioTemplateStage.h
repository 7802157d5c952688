// What each studio template puts on the stage: its LED walls, set pieces and cameras from the
// built-in catalogs, added to whatever the stage already holds.
#pragma once

#include "Production/StudioTemplate.h"

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::production {

void buildTemplateStage(StudioTemplate studioTemplate, studio::VirtualStudioManager& stage);

} // namespace tessaroy::production
