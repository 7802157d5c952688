// The output mapping reads and saves its presets off the main thread: checks of the list or of what the
// file holds first wait, the main loop turning, until the file's list has arrived and no save is under
// way or asked for.
#pragma once

#include "Output/OutputMappingManager.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

namespace tessaroy::test {

inline void waitForPresetSaves(const output::OutputMappingManager& manager)
{
    ASSERT_TRUE(spinUntil([&] { return manager.presetsLoaded.get() && !manager.savingPresets(); }));
}

} // namespace tessaroy::test
