// The six weights with which the shot scorer sums its component scores. The defaults sum to
// exactly 1 in 32-bit floats. A plain value; any thread.
#pragma once

#include "Platform/Json/JsonCodec.h"

namespace tessaroy::director {

struct ShotWeights {
    float composition = 0.15f;
    float subject = 0.3f;
    float motion = 0.1f;
    float audio = 0.25f;
    float variety = 0.1f;
    float quality = 0.1f;

    // Added in field order.
    float sum() const;
    // Each weight divided by the sum when the sum is above zero; unchanged otherwise.
    void normalize();

    bool operator==(const ShotWeights&) const = default;
};

} // namespace tessaroy::director

namespace tessaroy::platform {

// All six keys, by field name, required.
template<>
struct JsonCodec<director::ShotWeights> {
    static nlohmann::json encode(const director::ShotWeights& weights);
    static std::expected<director::ShotWeights, JsonDecodeError> decode(
        const nlohmann::json& json, const JsonKeyPath& path);
};

} // namespace tessaroy::platform
