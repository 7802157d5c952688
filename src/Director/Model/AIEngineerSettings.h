// The tuning of the automatic director: switch timing, the feature switches, thresholds and the
// score weights. A plain value; any thread.
#pragma once

#include "Director/Model/ShotWeights.h"

namespace tessaroy::director {

struct AIEngineerSettings {
    bool isEnabled = false;
    double minSwitchInterval = 3.0;
    double maxSwitchInterval = 30.0;
    double audioSwitchDelay = 0.5;
    bool subjectTrackingEnabled = true;
    bool audioAnalysisEnabled = true;
    bool autoZoomEnabled = true;
    bool kenBurnsEnabled = false;
    float primarySubjectBias = 0.3f;
    float smoothingFactor = 0.7f;
    float confidenceThreshold = 0.6f;
    ShotWeights scoreWeights;

    // The variety score divides by the difference of the two intervals, so the maximum must be
    // above the minimum, and neither may be negative or not a number.
    bool hasValidSwitchIntervals() const;

    bool operator==(const AIEngineerSettings&) const = default;
};

} // namespace tessaroy::director

namespace tessaroy::platform {

// All twelve keys, by field name, required; switch intervals that are not valid are refused.
template<>
struct JsonCodec<director::AIEngineerSettings> {
    static nlohmann::json encode(const director::AIEngineerSettings& settings);
    static std::expected<director::AIEngineerSettings, JsonDecodeError> decode(
        const nlohmann::json& json, const JsonKeyPath& path);
};

} // namespace tessaroy::platform
