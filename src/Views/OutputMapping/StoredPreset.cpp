/*
 * Searches the manager's current presets by id and returns a copy of the first match, or nothing
 * when none has it.
 */
#include "Views/OutputMapping/StoredPreset.h"

namespace tessaroy::views {

std::optional<output::OutputMappingPreset> storedPreset(const output::OutputMappingManager& manager, const QUuid& id)
{
    for (const output::OutputMappingPreset& entry : manager.presets.get())
        if (entry.id == id)
            return entry;
    return std::nullopt;
}

} // namespace tessaroy::views
