/*
 * Turns what is known of each tracked source into component scores, ranks the sources and judges
 * when a cut is worth making. `scoreAll` looks up the audio and configuration of each source and
 * passes them to `score`, where a missing entry arrives as a null pointer that the component
 * methods answer with a neutral or absent value. The ranking and `shouldSwitch` total with the
 * same weights, so they agree. Nothing is remembered between calls: the caller supplies the
 * program source and the time since the last switch.
 */
#include "Director/ShotScorer.h"

#include <algorithm>
#include <cmath>

namespace tessaroy::director {

ShotScorer::ShotScorer(ShotWeights weights, AIEngineerSettings settings)
    : weights_(weights)
    , settings_(std::move(settings))
{
    // The confidence threshold and the 0.15 lead in `shouldSwitch` are absolute, so they keep
    // their meaning only while the weights sum to 1.
    weights_.normalize();
}

QList<ShotScore> ShotScorer::scoreAll(const QHash<QString, TrackState>& trackStates,
    const QHash<QString, AudioState>& audioStates, const std::optional<QString>& currentProgramSource,
    double timeSinceLastSwitch, const QHash<QString, CameraConfig>& cameraConfigs,
    const platform::WallClock& clock) const
{
    QList<ShotScore> scores;
    // The track states decide who is scored; a source known only by its audio or configuration
    // gets no entry.
    for (auto entry = trackStates.cbegin(); entry != trackStates.cend(); ++entry) {
        const auto audio = audioStates.constFind(entry.key());
        const auto config = cameraConfigs.constFind(entry.key());
        scores.append(score(entry.key(), entry.value(), audio == audioStates.cend() ? nullptr : &*audio,
            currentProgramSource, timeSinceLastSwitch, config == cameraConfigs.cend() ? nullptr : &*config,
            clock));
    }
    // QHash promises no order, so neither do sources with equal totals.
    std::ranges::stable_sort(scores, [this](const ShotScore& a, const ShotScore& b) {
        return a.totalScore(weights_) > b.totalScore(weights_);
    });
    return scores;
}

ShotScore ShotScorer::score(const QString& sourceID, const TrackState& trackState, const AudioState* audioState,
    const std::optional<QString>& currentProgramSource, double timeSinceLastSwitch,
    const CameraConfig* cameraConfig, const platform::WallClock& clock) const
{
    const std::optional<float> audio = scoreAudio(audioState, clock);
    // Positional, in the field order of `ShotScore`: two swapped floats would still compile.
    // Absent audio is stored as 0 with the flag false.
    return {sourceID, clock.now(), scoreComposition(trackState), scoreSubjects(trackState), scoreMotion(trackState),
        audio.value_or(0), scoreVariety(sourceID, currentProgramSource, timeSinceLastSwitch),
        scoreQuality(cameraConfig), audio.has_value()};
}

bool ShotScorer::shouldSwitch(
    const std::optional<ShotScore>& currentScore, const ShotScore& bestScore, double timeSinceLastSwitch) const
{
    // The minimum hold comes first, so no score, however high, can cut a shot shorter.
    if (timeSinceLastSwitch < settings_.minSwitchInterval)
        return false;
    if (currentScore && currentScore->sourceID == bestScore.sourceID
        && timeSinceLastSwitch > settings_.maxSwitchInterval)
        return true;
    const float bestTotal = bestScore.totalScore(weights_);
    if (!(bestTotal > settings_.confidenceThreshold))
        return false;
    if (!currentScore)
        return true;
    // The lead keeps two close sources from trading places: against 0.70 on program, 0.80 is not
    // enough and 0.90 is.
    return bestTotal - currentScore->totalScore(weights_) > 0.15f;
}

float ShotScorer::scoreComposition(const TrackState& trackState) const
{
    if (!trackState.primarySubject)
        return trackState.allSubjects.isEmpty() ? 0.3f : 0.5f;
    const QPointF centre = trackState.primarySubject->center();
    float score = 0.5f;
    const auto x = float(centre.x());
    const float offset = std::min(std::abs(x - 0.333f), std::abs(x - 0.667f));
    // Rewards closeness to the nearer vertical third. On a third it adds the full 0.3, at x = 0.5
    // about 0.15, and from a third of the frame away nothing.
    score += (1 - std::min(offset * 3, 1.0f)) * 0.3f;
    const double y = centre.y();
    // Even the lowest band adds 0.06, so a source with a leading subject scores at least 0.56,
    // above the 0.5 of one without.
    const float band = (y > 0.2 && y < 0.7) ? 1.0f : (y > 0.1 && y < 0.8) ? 0.7f : 0.3f;
    score += band * 0.2f;
    return std::min(1.0f, score);
}

float ShotScorer::scoreSubjects(const TrackState& trackState) const
{
    if (trackState.allSubjects.isEmpty())
        return 0;
    float score = 0.3f;
    if (const auto& primary = trackState.primarySubject) {
        // Replaces the 0.3 base. Confidence 0.9 and an area of 0.1 give 0.6 + 0.18 + 0.2 = 0.98
        // before any bias; a group of three would add 0.1 and meet the cap of 1.
        score = 0.6f + primary->confidence * 0.2f;
        const auto area = float(primary->area());
        if (area > 0.05f && area < 0.5f)
            score += 0.2f;
        else if (area > 0.02f && area < 0.7f)
            score += 0.1f;
        if (primary->isPrimary)
            score += settings_.primarySubjectBias;
    }
    const qsizetype count = trackState.allSubjects.size();
    if (count >= 2 && count <= 4)
        score += 0.1f;
    return std::min(1.0f, score);
}

float ShotScorer::scoreMotion(const TrackState& trackState) const
{
    if (!trackState.primarySubject)
        return 0.5f;
    const QPointF velocity = trackState.primarySubject->velocity;
    // Direction does not count, and calmer scores higher: a velocity of (0.09, 0.12) has speed
    // 0.15 and scores 0.4.
    const auto speed = float(std::hypot(velocity.x(), velocity.y()));
    if (speed < 0.01f)
        return 1.0f;
    if (speed < 0.05f)
        return 0.8f;
    if (speed < 0.1f)
        return 0.6f;
    if (speed < 0.2f)
        return 0.4f;
    return 0.2f;
}

std::optional<float> ShotScorer::scoreAudio(const AudioState* audioState, const platform::WallClock& clock) const
{
    // No audio is kept apart from silence, which is a measurement and scores 0.
    if (!audioState || !audioState->hasAudio)
        return std::nullopt;
    switch (audioState->speechActivity) {
    case AudioState::SpeechActivity::speaking: {
        const float score = 0.7f + audioState->voiceConfidence * 0.3f;
        // Speech lasting over two seconds earns 0.1 more: voice confidence 0.5 gives 0.85, then
        // 0.95.
        return audioState->currentSpeechDuration(clock) > 2.0 ? std::min(1.0f, score + 0.1f) : score;
    }
    case AudioState::SpeechActivity::paused:
        return 0.4f;
    case AudioState::SpeechActivity::none:
    case AudioState::SpeechActivity::ended:
        break;
    }
    // Sound without speech stays below the 0.4 of a paused speaker, however loud it is.
    return audioState->loudness > 0.3f ? 0.2f : 0.0f;
}

float ShotScorer::scoreVariety(
    const QString& sourceID, const std::optional<QString>& currentProgram, double timeSinceSwitch) const
{
    if (!currentProgram)
        return 0.5f;
    const double minimum = settings_.minSwitchInterval;
    const double maximum = settings_.maxSwitchInterval;
    if (*currentProgram != sourceID)
        return timeSinceSwitch < minimum ? 0.3f : 0.7f;
    if (timeSinceSwitch < minimum)
        return 1.0f;
    // Also catches the infinite time that stands for no switch yet, which must not reach the
    // division below.
    if (timeSinceSwitch > maximum)
        return 0;
    // Falls in a straight line while a source stays on program; with limits of 4 and 20 seconds,
    // 12 seconds gives 0.5. The maximum must lie above the minimum.
    return 1 - float((timeSinceSwitch - minimum) / (maximum - minimum));
}

float ShotScorer::scoreQuality(const CameraConfig* config) const
{
    if (!config)
        return 0.5f;
    // Costs the source this component alone; it is still ranked on the others.
    if (!config->isEnabled)
        return 0;
    // Priorities above 10 count as 10. Priority 5 gives 0.4, and a PTZ camera then ends at 0.6.
    const float priority = float(std::min<std::int64_t>(config->priority, 10)) / 10 * 0.8f;
    return std::min(1.0f, priority + (config->isPTZ ? 0.1f : 0) + 0.1f);
}

} // namespace tessaroy::director
