// The output mapping saves its presets off the main thread: checks of what the file holds first wait,
// the main loop turning, until no save is under way or asked for.
#pragma once

#include "Output/OutputMappingManager.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

namespace tessaroy::test {

inline void waitForPresetSaves(const output::OutputMappingManager& manager)
{
    ASSERT_TRUE(spinUntil([&] { return !manager.savingPresets(); }));
}

} // namespace tessaroy::test
