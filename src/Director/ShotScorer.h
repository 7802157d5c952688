// Rates every source the director holds a track state for on six components (composition,
// subjects, motion, audio, variety, quality), ranks them by total with its one normalised weight
// set, and holds the switch rule. A value fixed at construction; pure apart from reading the clock.
#pragma once

#include "Director/Model/AIEngineerSettings.h"
#include "Director/Model/AudioState.h"
#include "Director/Model/CameraConfig.h"
#include "Director/Model/ShotScore.h"
#include "Director/Model/TrackState.h"
#include "Platform/Time/WallClock.h"

#include <QHash>
#include <QList>

#include <optional>

namespace tessaroy::director {

class ShotScorer {
public:
    // The weights are normalised; the settings' intervals must be valid.
    ShotScorer(ShotWeights weights, AIEngineerSettings settings);

    const ShotWeights& weights() const { return weights_; }
    const AIEngineerSettings& settings() const { return settings_; }

    // One score per track state, highest total first. `timeSinceLastSwitch` is infinite before
    // the first switch.
    QList<ShotScore> scoreAll(const QHash<QString, TrackState>& trackStates,
        const QHash<QString, AudioState>& audioStates, const std::optional<QString>& currentProgramSource,
        double timeSinceLastSwitch, const QHash<QString, CameraConfig>& cameraConfigs,
        const platform::WallClock& clock) const;
    ShotScore score(const QString& sourceID, const TrackState& trackState, const AudioState* audioState,
        const std::optional<QString>& currentProgramSource, double timeSinceLastSwitch,
        const CameraConfig* cameraConfig, const platform::WallClock& clock) const;
    bool shouldSwitch(
        const std::optional<ShotScore>& currentScore, const ShotScore& bestScore, double timeSinceLastSwitch) const;

private:
    float scoreComposition(const TrackState& trackState) const;
    float scoreSubjects(const TrackState& trackState) const;
    float scoreMotion(const TrackState& trackState) const;
    // None for a source with no audio.
    std::optional<float> scoreAudio(const AudioState* audioState, const platform::WallClock& clock) const;
    float scoreVariety(const QString& sourceID, const std::optional<QString>& currentProgram,
        double timeSinceSwitch) const;
    float scoreQuality(const CameraConfig* config) const;

    ShotWeights weights_;
    AIEngineerSettings settings_;
};

} // namespace tessaroy::director
