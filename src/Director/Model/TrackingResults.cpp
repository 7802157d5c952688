/*
 * Restates an audio state as an analysis result that carries no error; a loudness of 0.5 becomes
 * -30 dB.
 */
#include "Director/Model/TrackingResults.h"

namespace tessaroy::director {

AudioAnalysisResult AudioAnalysisResult::from(const AudioState& state)
{
    return {state.sourceID, state.lastUpdateTime, state.speechActivity == AudioState::SpeechActivity::speaking,
        state.voiceConfidence, state.loudness * 60 - 60, std::nullopt, std::nullopt};
}

} // namespace tessaroy::director
