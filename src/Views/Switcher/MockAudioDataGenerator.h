// Synthetic meter readings for showing the meters without audio (design previews, demos): sine waves
// with noise on left, right and program, with held peaks (5 % decay per tick) and clip flags, published
// 60 times a second while generating. Nothing of the live program uses it: the audio level panel reads
// the players' taps. Owned by whoever shows the preview; main thread only, ticks on the given scheduler.
#pragma once

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"
#include "Views/Switcher/AudioLevelData.h"

#include <random>

namespace tessaroy::views {

class MockAudioDataGenerator final : public platform::ObservableObject {
public:
    explicit MockAudioDataGenerator(platform::Scheduler& scheduler);
    ~MockAudioDataGenerator() override;

    platform::Published<AudioLevelData> audioLevels {this, AudioLevelData::silent()};

    void startGenerating();
    // Ends the ticks and publishes silence.
    void stopGenerating();

private:
    void generateMockLevels();

    platform::Scheduler& scheduler_;
    platform::TimerHandle timer_;
    float leftPhase_ = 0;
    float rightPhase_ = 0.3f;
    float programPhase_ = 0.6f;
    std::mt19937 random_ {std::random_device {}()};
};

} // namespace tessaroy::views
