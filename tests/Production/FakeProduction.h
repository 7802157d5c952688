// The production manager's side of the switcher, recorded: which cameras the switcher asked for and
// how often it announced an effect change.
#pragma once

#include "Production/BusCameraRouting.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaroy::test {

struct FakeProduction final : production::BusCameraRouting {
    QCoro::Task<void> switchProgram(std::string deviceID) override
    {
        programSwitches.push_back(std::move(deviceID));
        co_return;
    }
    void setSelectedPreviewCameraID(std::optional<std::string> deviceID) override
    {
        previewCameraIDs.push_back(std::move(deviceID));
    }
    void busEffectsDidChange() override { ++effectChanges; }

    std::vector<std::string> programSwitches;
    std::vector<std::optional<std::string>> previewCameraIDs;
    int effectChanges = 0;
};

} // namespace tessaroy::test
