// The audio levels of the switcher's media: while shown and monitoring, polls 60 times a second the
// audio tap of the bus that plays (program first; with nothing playing the program tap, else the
// preview tap) and shows left, right and program on three meters with held peaks (5 % decay per poll)
// and clip flags (held peak above 0.98). A missing tap or an empty block silences the meters at once.
// The header's button switches monitoring off and on. Levels come only from the players' taps.
//
// Owned by its parent widget; the production manager must outlive it. The poll runs on the injected
// scheduler. Main thread only.
#pragma once

#include "Views/Switcher/AudioLevelData.h"
#include "Views/Switcher/AudioLevelMeter.h"

#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"

#include <QToolButton>
#include <QWidget>

#include <array>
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
    void startMonitoring();
    void stopMonitoring();
    void toggleMonitoring();
    void pollAudio();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void display(const AudioLevelData& levels);

    production::UnifiedProductionManager& productionManager_;
    platform::Scheduler& scheduler_;
    bool isMonitoring_ = true;
    AudioLevelData audioLevels_;
    platform::TimerHandle timer_;
    QToolButton* toggle_ = nullptr;
    std::array<AudioLevelMeter*, 3> meters_ {};
};

} // namespace tessaroy::views
