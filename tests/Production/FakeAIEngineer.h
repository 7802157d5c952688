// A director that records what the switcher tells it.
#pragma once

#include "Director/AIEngineerViewModel.h"

#include <vector>

namespace tessaroy::test {

struct FakeAIEngineer final : director::AIEngineerViewModel {
    QCoro::Task<void> start() override
    {
        ++starts;
        state.isEnabled = true;
        co_return;
    }
    QCoro::Task<void> stop() override
    {
        ++stops;
        state.isEnabled = false;
        co_return;
    }
    QCoro::Task<void> addCamera(director::CameraConfig camera) override
    {
        cameras.push_back(std::move(camera));
        co_return;
    }
    QCoro::Task<void> publishFrame(
        QString sourceID, platform::SharedPixelBuffer, platform::MediaTime, std::uint64_t) override
    {
        frames.push_back(std::move(sourceID));
        co_return;
    }

    int starts = 0;
    int stops = 0;
    std::vector<director::CameraConfig> cameras;
    std::vector<QString> frames;
};

} // namespace tessaroy::test
