// The audio levels of the program mix, what program sounds like (its microphone, its media and its
// movie layers): while shown and monitoring, it reads the audio engine's "program" blocks and 60 times
// a second shows the newest one's left, right and program on three meters with held peaks (5 % decay
// per poll) and clip flags (held peak above 0.98). While no block comes, the meters say "No audio"
// rather than show a zero nobody measured. The header's button switches monitoring off and on; while
// off the panel reads nothing, so no block waits for it.
//
// Owned by its parent widget; the production manager must outlive it. The poll runs on the injected
// scheduler. Main thread only.
#pragma once

#include "Views/Switcher/AudioLevelData.h"
#include "Views/Switcher/AudioLevelMeter.h"

#include "Audio/AudioEngine.h"
#include "Platform/Runtime/Task.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"

#include <QLabel>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace tessaroy::production {
class UnifiedProductionManager;
}

namespace tessaroy::views {

class AudioLevelPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double pollIntervalSeconds = 1.0 / 60.0;
    static constexpr float peakDecay = 0.95f;
    static constexpr float clipThreshold = 0.98f;
    // Blocks come every 21.3 ms; this many polls without one (a quarter second) means none come.
    static constexpr int pollsWithoutAudio = 15;

    // RMS and peak of left, right and program, in that order.
    struct Levels {
        float leftRMS = 0, rightRMS = 0, programRMS = 0;
        float leftPeak = 0, rightPeak = 0, programPeak = 0;
    };

    AudioLevelPanel(production::UnifiedProductionManager& productionManager, platform::Scheduler& scheduler,
        QWidget* parent = nullptr);

    // Interleaved samples, `frames` frames of `channels` channels (the first two are left and right; one
    // channel feeds both); frames the samples do not hold are not read.
    static Levels computeLevels(std::span<const float> samples, int frames, int channels);
    // The next reading from a block's levels and the reading shown before.
    static AudioLevelData nextReading(const Levels& levels, const AudioLevelData& previous);

    bool isMonitoring() const { return isMonitoring_; }
    const AudioLevelData& audioLevels() const { return audioLevels_; }
    // A block of the program mix came within the last pollsWithoutAudio polls.
    bool hasProgramAudio() const { return pollsSinceBlock_ < pollsWithoutAudio; }
    void startMonitoring();
    void stopMonitoring();
    void toggleMonitoring();
    void pollAudio();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QCoro::Task<void> listenToProgram();
    // The newest block the program mix sent since the last poll, if any.
    std::optional<audio::AudioSampleBuffer> takeNewestBlock();
    void display(const AudioLevelData& levels);

    production::UnifiedProductionManager& productionManager_;
    platform::Scheduler& scheduler_;
    bool isMonitoring_ = true;
    AudioLevelData audioLevels_;
    platform::TimerHandle timer_;
    audio::AudioEngine::ResultStream program_;
    // Counts the joins asked for, so one that completes after a stop is let go.
    std::uint64_t listenGeneration_ = 0;
    bool joining_ = false;
    int pollsSinceBlock_ = pollsWithoutAudio;
    QLabel* noAudio_ = nullptr;
    QToolButton* toggle_ = nullptr;
    std::array<AudioLevelMeter*, 3> meters_ {};
};

} // namespace tessaroy::views
