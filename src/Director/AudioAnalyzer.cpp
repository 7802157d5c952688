/*
 * Turns blocks of samples into a loudness and a speech activity per source, and ranks the sources
 * by them. A crossing-rate and energy test on the block, together with a level gate, gives the yes
 * or no that moves a source through none, speaking, paused and ended. That machine moves only when
 * a block arrives, so a source that sends none keeps its last state. Pause starts live in a second
 * hash beside the states, and stopping a source clears both.
 */
#include "Director/AudioAnalyzer.h"

#include <algorithm>
#include <cmath>

namespace tessaroy::director {

using Activity = AudioState::SpeechActivity;
using platform::logPublic;

namespace {

constexpr float loudnessRangeDB = 60;
// Compared with the loudness before it is clamped: 0.1 stands for -54 dB, and speech must be
// louder than that.
constexpr float speechLevelGate = 0.1f;
constexpr std::size_t minimumSpeechBlock = 512;
constexpr std::size_t zeroCrossingWindow = 1024;
constexpr double pauseLimitSeconds = 1.0;
constexpr double speakerDurationCap = 5.0;

float audioSumOfSquares(std::span<const float> samples)
{
    float sum = 0;
    for (const float sample : samples)
        sum += sample * sample;
    return sum;
}

// The crossing rate of a voice's energy band, with enough energy in the block's start.
bool soundsLikeSpeech(std::span<const float> samples)
{
    if (samples.size() < minimumSpeechBlock)
        return false;
    // Over the full 1024 samples the accepted rates mean 82 to 409 crossings; a shorter block is
    // judged over its own length.
    const std::size_t window = std::min(samples.size(), zeroCrossingWindow);
    int crossings = 0;
    for (std::size_t index = 1; index < window; ++index) {
        if ((samples[index] > 0) != (samples[index - 1] > 0))
            ++crossings;
    }
    const float rate = float(crossings) / float(window);
    return rate > 0.08f && rate < 0.4f && audioSumOfSquares(samples.first(minimumSpeechBlock)) > 0.001f;
}

double audioSecondsBetween(const QDateTime& from, const QDateTime& to)
{
    return double(from.msecsTo(to)) / 1000.0;
}

} // namespace

AudioAnalyzer::AudioAnalyzer(const platform::WallClock& clock)
    : clock_(clock)
    , log_("com.tessaroy", "AudioAnalyzer")
{
}

void AudioAnalyzer::startAnalyzing(const QString& sourceID)
{
    isRunning_ = true;
    if (states_.contains(sourceID))
        return;
    states_.insert(sourceID, AudioState {.sourceID = sourceID, .lastUpdateTime = clock_.now()});
    log_.info("Started audio analysis for source: {}", logPublic(sourceID));
}

void AudioAnalyzer::stopAnalyzing(const QString& sourceID)
{
    states_.remove(sourceID);
    pausedSince_.remove(sourceID);
    log_.info("Stopped audio analysis for source: {}", logPublic(sourceID));
}

void AudioAnalyzer::stopAll()
{
    // The sample and detection totals are kept, and go on counting if analysis starts again.
    isRunning_ = false;
    states_.clear();
    pausedSince_.clear();
}

void AudioAnalyzer::processSamples(const QString& sourceID, std::span<const float> samples)
{
    const auto found = states_.find(sourceID);
    if (found == states_.end())
        return;
    totalSamplesAnalyzed_ += samples.size();
    // An empty block counts as silence instead of dividing by zero.
    const float meanSquare = samples.empty() ? 0 : audioSumOfSquares(samples) / float(samples.size());
    // The floor keeps zero out of the logarithm: silence becomes -200 dB and is clamped to
    // loudness 0 below. An RMS of 0.1 gives -20 dB, so (-20 + 60) / 60 = 0.67.
    const float decibels = 20 * std::log10(std::max(std::sqrt(meanSquare), 1e-10f));
    const float normalised = (decibels + loudnessRangeDB) / loudnessRangeDB;
    found->loudness = std::max(0.0f, std::min(1.0f, normalised));
    found->hasAudio = true;
    found->lastUpdateTime = clock_.now();
    updateSpeechActivity(*found, sourceID, soundsLikeSpeech(samples) && normalised > speechLevelGate);
}

void AudioAnalyzer::updateSpeechActivity(AudioState& state, const QString& sourceID, bool hasSpeech)
{
    const QDateTime now = clock_.now();
    const auto startSpeech = [&] {
        state.speechActivity = Activity::speaking;
        state.speechStartTime = now;
        // Four more speech blocks, at 0.1 each, bring this to the cap of 1.
        state.voiceConfidence = 0.6f;
        ++speechDetectionCount_;
    };
    switch (state.speechActivity) {
    case Activity::none:
        if (hasSpeech)
            startSpeech();
        break;
    case Activity::speaking:
        if (hasSpeech) {
            state.voiceConfidence = std::min(1.0f, state.voiceConfidence + 0.1f);
            state.speechDuration = state.speechStartTime ? audioSecondsBetween(*state.speechStartTime, now) : 0;
        } else {
            state.speechActivity = Activity::paused;
            state.voiceConfidence = std::max(0.3f, state.voiceConfidence - 0.1f);
            // Set by the first quiet block only; later quiet blocks leave it, so the pause is
            // measured from here.
            pausedSince_.insert(sourceID, now);
        }
        break;
    case Activity::paused:
        if (hasSpeech) {
            // The start time is kept, so the duration worked out on later blocks includes the
            // pause.
            state.speechActivity = Activity::speaking;
            state.voiceConfidence = std::min(1.0f, state.voiceConfidence + 0.2f);
            pausedSince_.remove(sourceID);
        } else if (audioSecondsBetween(pausedSince_.value(sourceID, now), now) > pauseLimitSeconds) {
            // Needs a quiet block more than 1 s after the pause began; at exactly 1 s the source
            // is still paused.
            state.speechActivity = Activity::ended;
            state.voiceConfidence = 0;
            pausedSince_.remove(sourceID);
        }
        break;
    case Activity::ended:
        if (hasSpeech) {
            startSpeech();
        } else {
            // Ended lasts until the next block, which either starts new speech or clears the old
            // one here.
            state.speechActivity = Activity::none;
            state.speechStartTime.reset();
            state.speechDuration = 0;
        }
        break;
    }
}

std::optional<AudioState> AudioAnalyzer::state(const QString& sourceID) const
{
    const auto found = states_.constFind(sourceID);
    return found == states_.cend() ? std::nullopt : std::optional(*found);
}

std::optional<QString> AudioAnalyzer::activeSpeaker() const
{
    std::optional<QString> speaker;
    float bestScore = 0;
    for (const AudioState& state : states_) {
        if (!state.isAudioActive())
            continue;
        // Confidence and duration add at most 1 each, the duration being full at 5 s: confidence
        // 0.6 after 5 s scores 1.6 and beats confidence 1.0 after 2 s, which scores 1.4.
        const float score = state.voiceConfidence
            + float(std::min(state.currentSpeechDuration(clock_), speakerDurationCap) / speakerDurationCap);
        // The first active source is taken whatever its score. A later one must be strictly
        // better, so a tie goes to the one met first, in an order QHash does not fix.
        if (!speaker || score > bestScore) {
            speaker = state.sourceID;
            bestScore = score;
        }
    }
    return speaker;
}

bool AudioAnalyzer::hasActiveSpeech() const
{
    return std::ranges::any_of(states_, &AudioState::isAudioActive);
}

QStringList AudioAnalyzer::sourcesByActivity() const
{
    QList<AudioState> states = states_.values();
    std::ranges::stable_sort(states, [](const AudioState& a, const AudioState& b) {
        if (a.isAudioActive() != b.isAudioActive())
            return a.isAudioActive();
        if (a.loudness != b.loudness)
            return a.loudness > b.loudness;
        return a.voiceConfidence > b.voiceConfidence;
    });
    QStringList sources;
    for (const AudioState& state : states)
        sources.append(state.sourceID);
    return sources;
}

AudioAnalyzerMetrics AudioAnalyzer::metrics() const
{
    return {isRunning_, states_.size(), totalSamplesAnalyzed_, speechDetectionCount_, activeSpeaker()};
}

std::optional<AudioAnalysisResult> AudioAnalyzer::createResult(const QString& sourceID) const
{
    const auto found = state(sourceID);
    return found ? std::optional(AudioAnalysisResult::from(*found)) : std::nullopt;
}

} // namespace tessaroy::director
