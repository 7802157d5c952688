// The six component scores of one source at one moment. The total is derived with the weights in
// force, which the director's scorer owns and hands to whoever shows a total, so every total in the
// system comes from one weight set. A source with no audio has no audio term: it reads "no audio"
// and adds nothing to the total. A plain value; any thread.
#pragma once

#include "Director/Model/ShotWeights.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tessaroy::director {

struct ShotScore {
    QString sourceID {};
    QDateTime timestamp {};
    float compositionScore = 0;
    float subjectScore = 0;
    float motionScore = 0;
    float audioScore = 0;
    float varietyScore = 0;
    float qualityScore = 0;
    // False: the source has no audio, and `audioScore` is no measurement.
    bool hasAudio = true;

    std::optional<float> audioTerm() const { return hasAudio ? std::optional(audioScore) : std::nullopt; }

    // Each product rounded to a 32-bit float, then added in field order; not clamped.
    float totalScore(const ShotWeights& weights) const;

    bool operator==(const ShotScore&) const = default;
};

} // namespace tessaroy::director
