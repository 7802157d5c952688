/*
 * Weighs six component scores into one total; six scores of 1 under the default weights give 1, or
 * 0.75 without audio.
 */
#include "Director/Model/ShotScore.h"

namespace tessaroy::director {

float ShotScore::totalScore(const ShotWeights& weights) const
{
    return compositionScore * weights.composition + subjectScore * weights.subject + motionScore * weights.motion
        + audioTerm().value_or(0) * weights.audio + varietyScore * weights.variety + qualityScore * weights.quality;
}

} // namespace tessaroy::director
