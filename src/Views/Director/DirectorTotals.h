// The one weight set every total the director's views show is computed with: the scorer's
// normalised weights, which are those of the settings in force. Free functions; main thread.
#pragma once

#include "Director/AIEngineerState.h"

namespace tessaroy::views {

director::ShotWeights weightsInForce(const director::AIEngineerState& state);
float totalScore(const director::AIEngineerState& state, const director::ShotScore& score);

} // namespace tessaroy::views
