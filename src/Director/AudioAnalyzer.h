// One speech and loudness state per source, updated from blocks of samples: a loudness from 0 to
// 1, a speech activity with a voice confidence, and when the current speech began. A pause is
// measured from when the source went quiet and ends the speech after 1 s. Confined to the
// director's worker; whoever plays a source's sound hands its blocks in there.
#pragma once

#include "Director/Model/AudioState.h"
#include "Director/Model/TrackingResults.h"
#include "Platform/Log/Logger.h"
#include "Platform/Time/WallClock.h"

#include <QHash>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>

namespace tessaroy::director {

struct AudioAnalyzerMetrics {
    bool isRunning = false;
    qsizetype sourceCount = 0;
    std::uint64_t totalSamplesAnalyzed = 0;
    std::uint64_t speechDetectionCount = 0;
    std::optional<QString> activeSpeaker {};
};

class AudioAnalyzer {
public:
    explicit AudioAnalyzer(const platform::WallClock& clock);

    // Running from the first source started until stopAll.
    bool isRunning() const { return isRunning_; }
    // A fresh state for a source not yet known; a known one keeps its state.
    void startAnalyzing(const QString& sourceID);
    void stopAnalyzing(const QString& sourceID);
    void stopAll();
    // One block of mono samples; a source not being analysed is ignored.
    void processSamples(const QString& sourceID, std::span<const float> samples);

    std::optional<AudioState> state(const QString& sourceID) const;
    QHash<QString, AudioState> allStates() const { return states_; }
    std::optional<QString> activeSpeaker() const;
    bool hasActiveSpeech() const;
    // Active sources first, then louder, then surer of a voice.
    QStringList sourcesByActivity() const;
    AudioAnalyzerMetrics metrics() const;
    std::optional<AudioAnalysisResult> createResult(const QString& sourceID) const;

private:
    void updateSpeechActivity(AudioState& state, const QString& sourceID, bool hasSpeech);

    const platform::WallClock& clock_;
    platform::Logger log_;
    QHash<QString, AudioState> states_;
    // When each paused source went quiet.
    QHash<QString, QDateTime> pausedSince_;
    bool isRunning_ = false;
    std::uint64_t totalSamplesAnalyzed_ = 0;
    std::uint64_t speechDetectionCount_ = 0;
};

} // namespace tessaroy::director
