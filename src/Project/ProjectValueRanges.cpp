/*
 * Walks the records of a bundle, or one recent project, and corrects their numbers in place. Each
 * field goes through a small helper that bounds a finite number and replaces NaN or infinity with
 * a fallback. No entry is dropped and nothing is reported, so callers get the same lists back with
 * usable values.
 */
#include "Project/ProjectValueRanges.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaroy::project {

namespace {

void clampTo(double& value, double low, double high, double fallback)
{
    // The finite test comes first because std::clamp would let NaN through. An opacity of -7.5
    // becomes 0, but an infinite one takes the fallback 1, not a bound.
    value = std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

void clampTime(double& seconds)
{
    // With the largest double as upper bound only the sign matters: -3 becomes 0, 7200 stays.
    clampTo(seconds, 0.0, std::numeric_limits<double>::max(), 0.0);
}

void clampTime(std::optional<double>& seconds)
{
    // An absent time stays absent; it is not turned into 0.
    if (seconds)
        clampTime(*seconds);
}

} // namespace

void ProjectValueRanges::clamp(BundleRecords& records)
{
    for (TimelineSequence& sequence : records.timeline.sequences) {
        clampTime(sequence.startTime);
        clampTime(sequence.duration);
    }
    for (TimelineLayer& layer : records.timeline.layers)
        clampTo(layer.opacity, 0.0, 1.0, 1.0);
    for (TimelineTransition& transition : records.timeline.transitions)
        clampTime(transition.duration);
    for (CuePoint& cue : records.timeline.cueList)
        clampTime(cue.timestamp);
    for (AudioBus& bus : records.routing.busConfiguration.audioBuses)
        clampTo(bus.level, 0.0, maximumLevel, AudioBus {}.level);
    for (AudioBusConfig& bus : records.mixer.audioBuses)
        clampTo(bus.level, 0.0, maximumLevel, AudioBusConfig {}.level);
    for (double& level : records.mixer.levels)
        clampTo(level, 0.0, maximumLevel, 1.0);
    for (ProjectMediaReference& reference : records.mediaReferences) {
        clampTime(reference.duration);
        reference.fileSize = std::max<qint64>(reference.fileSize, 0);
    }
}

void ProjectValueRanges::clamp(RecentProject& project)
{
    clampTime(project.duration);
    // An unusable rate has no nearest sensible value, so it is unset: 0, -30 and NaN become
    // absent, 29.97 stays.
    if (project.frameRate && !(std::isfinite(*project.frameRate) && *project.frameRate > 0))
        project.frameRate.reset();
}

} // namespace tessaroy::project
