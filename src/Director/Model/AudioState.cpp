/*
 * Answers from the stored speech state whether a source counts as speaking and for how long,
 * measured against the caller's clock.
 */
#include "Director/Model/AudioState.h"

namespace tessaroy::director {

bool AudioState::isAudioActive() const
{
    return speechActivity == SpeechActivity::speaking && voiceConfidence > 0.5f;
}

double AudioState::currentSpeechDuration(const platform::WallClock& clock) const
{
    if (!speechStartTime || speechActivity != SpeechActivity::speaking)
        return 0;
    return double(speechStartTime->msecsTo(clock.now())) / 1000.0;
}

} // namespace tessaroy::director
