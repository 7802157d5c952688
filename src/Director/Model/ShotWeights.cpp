/*
 * Sums, normalises and serialises the shot weights by walking one table that pairs each JSON key
 * with its member. The table's order is also the order of addition, which settles how the float
 * sum rounds. A weight missing from the table would drop out of all these operations at once.
 */
#include "Director/Model/ShotWeights.h"

#include "Director/Model/ModelJson.h"

#include <array>

namespace tessaroy::director {

namespace {

constexpr std::array<std::pair<std::string_view, float ShotWeights::*>, 6> shotWeightFields {{
    {"composition", &ShotWeights::composition},
    {"subject", &ShotWeights::subject},
    {"motion", &ShotWeights::motion},
    {"audio", &ShotWeights::audio},
    {"variety", &ShotWeights::variety},
    {"quality", &ShotWeights::quality},
}};

} // namespace

float ShotWeights::sum() const
{
    float total = 0;
    for (const auto& [key, member] : shotWeightFields)
        total += this->*member;
    return total;
}

void ShotWeights::normalize()
{
    // Taken once, before the loop starts changing the members it is built from. Weights of 2, 1,
    // 1, 0, 0, 0 become 0.5, 0.25, 0.25, 0, 0, 0.
    const float total = sum();
    // The negated test also catches a NaN sum, which `total <= 0` would let through.
    if (!(total > 0))
        return;
    for (const auto& [key, member] : shotWeightFields)
        this->*member /= total;
}

} // namespace tessaroy::director

namespace tessaroy::platform {

nlohmann::json JsonCodec<director::ShotWeights>::encode(const director::ShotWeights& weights)
{
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, member] : director::shotWeightFields)
        object[std::string(key)] = double(weights.*member);
    return object;
}

std::expected<director::ShotWeights, JsonDecodeError> JsonCodec<director::ShotWeights>::decode(
    const nlohmann::json& json, const JsonKeyPath& path)
{
    director::ShotWeights weights;
    for (const auto& [key, member] : director::shotWeightFields) {
        auto value = director::requireFloatField(json, key, path);
        if (!value)
            return std::unexpected(value.error());
        weights.*member = *value;
    }
    return weights;
}

} // namespace tessaroy::platform
