// The stored preset with an id, as it is now: a control built for a preset acts on the stored record
// (which may have been edited or deleted since), never on the copy it was built from.
#pragma once

#include "Output/OutputMappingManager.h"

#include <optional>

namespace tessaroy::views {

std::optional<output::OutputMappingPreset> storedPreset(const output::OutputMappingManager& manager, const QUuid& id);

} // namespace tessaroy::views
