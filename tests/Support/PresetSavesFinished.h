// Declared after the folder an output mapping manager saves its presets into, and before the manager:
// going after the manager and before the folder, it waits for the saves still under way, so that none
// writes into the folder as it is removed (and leaves it behind). Main thread.
#pragma once

#include "Output/OutputMappingManager.h"

namespace tessaroy::test {

struct PresetSavesFinished {
    PresetSavesFinished() = default;
    PresetSavesFinished(const PresetSavesFinished&) = delete;
    PresetSavesFinished& operator=(const PresetSavesFinished&) = delete;
    ~PresetSavesFinished() { output::OutputMappingManager::finishPresetSaves(); }
};

} // namespace tessaroy::test
