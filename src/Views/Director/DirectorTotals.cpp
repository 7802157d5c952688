/*
 * Normalises a copy of the settings' weights, leaving the stored ones as they were, and totals
 * scores with that copy.
 */
#include "Views/Director/DirectorTotals.h"

namespace tessaroy::views {

director::ShotWeights weightsInForce(const director::AIEngineerState& state)
{
    director::ShotWeights weights = state.settings->scoreWeights;
    weights.normalize();
    return weights;
}

float totalScore(const director::AIEngineerState& state, const director::ShotScore& score)
{
    return score.totalScore(weightsInForce(state));
}

} // namespace tessaroy::views
