// A director that records what the switcher tells it; what the switcher never calls does nothing.
#pragma once

#include "Director/AIEngineerViewModel.h"

#include <utility>
#include <vector>

namespace tessaroy::test {

// No method here awaits anything and a QCoro task starts running when it is called, so each call
// is already recorded when it returns, whether or not the caller awaits the task. Tests can read
// the fields straight after driving the switcher.
struct FakeAIEngineer final : director::AIEngineerViewModel {
    QCoro::Task<void> start() override
    {
        ++starts;
        // The inherited state is updated as well as the counter, so code that reads isEnabled sees
        // the director as running until stop.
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
        // Only the source is kept; the pixel buffer, time and last argument are dropped, so no
        // frame memory is held.
        frames.push_back(std::move(sourceID));
        co_return;
    }
    void publishAudio(QString sourceID, std::vector<float> samples) override
    {
        // Stores the number of samples, not the samples themselves.
        audioBlocks.push_back({std::move(sourceID), samples.size()});
    }
    QCoro::Task<void> setCurrentProgram(std::optional<QString> sourceID) override
    {
        // Copied before the move on the next line; in the reverse order the list would receive a
        // moved-from string.
        programs.push_back(sourceID);
        state.currentProgramSource = std::move(sourceID);
        co_return;
    }

    QCoro::Task<void> pause() override { co_return; }
    QCoro::Task<void> resume() override { co_return; }
    QCoro::Task<void> removeCamera(QString) override { co_return; }
    QCoro::Task<void> updateCameraConfig(director::CameraConfig) override { co_return; }
    QCoro::Task<void> setPrimarySubject(std::optional<QUuid>) override { co_return; }
    QCoro::Task<void> autoSelectPrimarySubject() override { co_return; }
    QCoro::Task<ptz::PTZResult<void>> movePTZ(QString, director::PTZPosition) override { co_return {}; }
    QCoro::Task<ptz::PTZResult<void>> ptzGoHome(QString) override { co_return {}; }
    QCoro::Task<ptz::PTZResult<void>> ptzGoToPreset(QString, int) override { co_return {}; }
    QCoro::Task<void> startPTZFollow(QString, director::Subject) override { co_return; }
    QCoro::Task<void> stopPTZFollow(QString) override { co_return; }
    QCoro::Task<void> enableKenBurns(QString, director::KenBurnsStillFollow::MovementPattern) override { co_return; }
    QCoro::Task<void> disableKenBurns(QString) override { co_return; }
    QCoro::Task<void> updateSettings(director::AIEngineerSettings) override { co_return; }
    QCoro::Task<void> forceSwitch(QString) override { co_return; }

    // Counts calls, not transitions: starting twice without a stop gives 2.
    int starts = 0;
    int stops = 0;
    std::vector<director::CameraConfig> cameras;
    std::vector<QString> frames;
    // An empty entry means the program was set to no source. Repeats are kept, so the list shows
    // every call in order.
    std::vector<std::optional<QString>> programs;
    std::vector<std::pair<QString, std::size_t>> audioBlocks;
};

} // namespace tessaroy::test
