/*
 * Turns the director's settings into JSON and back. Three tables, one per value type, pair each
 * key with its member, and both directions walk the same tables, so a key cannot be written under
 * one name and read under another. The score weights go through their own codec, and decoding
 * checks the switch intervals once all the fields are in place.
 */
#include "Director/Model/AIEngineerSettings.h"

#include "Director/Model/ModelJson.h"

#include <array>

namespace tessaroy::director {

namespace {

// A new field of this type needs a row here and a higher array count; without the row it is
// neither written nor read and keeps its default after decoding.
constexpr std::array<std::pair<std::string_view, bool AIEngineerSettings::*>, 5> settingsBoolFields {{
    {"isEnabled", &AIEngineerSettings::isEnabled},
    {"subjectTrackingEnabled", &AIEngineerSettings::subjectTrackingEnabled},
    {"audioAnalysisEnabled", &AIEngineerSettings::audioAnalysisEnabled},
    {"autoZoomEnabled", &AIEngineerSettings::autoZoomEnabled},
    {"kenBurnsEnabled", &AIEngineerSettings::kenBurnsEnabled},
}};
constexpr std::array<std::pair<std::string_view, double AIEngineerSettings::*>, 3> settingsSecondsFields {{
    {"minSwitchInterval", &AIEngineerSettings::minSwitchInterval},
    {"maxSwitchInterval", &AIEngineerSettings::maxSwitchInterval},
    {"audioSwitchDelay", &AIEngineerSettings::audioSwitchDelay},
}};
constexpr std::array<std::pair<std::string_view, float AIEngineerSettings::*>, 3> settingsFloatFields {{
    {"primarySubjectBias", &AIEngineerSettings::primarySubjectBias},
    {"smoothingFactor", &AIEngineerSettings::smoothingFactor},
    {"confidenceThreshold", &AIEngineerSettings::confidenceThreshold},
}};

// The fields of one type read with `read`; the first failure, if any.
template<class T, std::size_t count, class Read>
std::optional<platform::JsonDecodeError> readSettingsFields(
    const std::array<std::pair<std::string_view, T AIEngineerSettings::*>, count>& fields,
    AIEngineerSettings& settings, Read read)
{
    // Stops at the first bad field, leaving the earlier ones already written to `settings`;
    // decode() then returns the error and drops the partly filled value.
    for (const auto& [key, member] : fields) {
        auto value = read(key);
        if (!value)
            return value.error();
        settings.*member = *value;
    }
    return std::nullopt;
}

} // namespace

bool AIEngineerSettings::hasValidSwitchIntervals() const
{
    // Written so that not-a-number fails, since every comparison with it is false. 3 and 30 pass;
    // 5 and 5 do not.
    return minSwitchInterval >= 0 && maxSwitchInterval > minSwitchInterval;
}

} // namespace tessaroy::director

namespace tessaroy::platform {

using director::AIEngineerSettings;

nlohmann::json JsonCodec<AIEngineerSettings>::encode(const AIEngineerSettings& settings)
{
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, member] : director::settingsBoolFields)
        object[std::string(key)] = settings.*member;
    for (const auto& [key, member] : director::settingsSecondsFields)
        object[std::string(key)] = settings.*member;
    for (const auto& [key, member] : director::settingsFloatFields)
        object[std::string(key)] = double(settings.*member);
    object["scoreWeights"] = toJson(settings.scoreWeights);
    return object;
}

std::expected<AIEngineerSettings, JsonDecodeError> JsonCodec<AIEngineerSettings>::decode(
    const nlohmann::json& json, const JsonKeyPath& path)
{
    AIEngineerSettings settings;
    // An empty optional means success here, so or_else moves on to the next table just while
    // nothing has failed. The error reported is thus the first one in the order booleans, seconds,
    // floats.
    const auto failure = director::readSettingsFields(director::settingsBoolFields, settings,
        [&](std::string_view key) { return requireField<bool>(json, key, path); })
        .or_else([&] {
            return director::readSettingsFields(director::settingsSecondsFields, settings,
                [&](std::string_view key) { return requireField<double>(json, key, path); });
        })
        .or_else([&] {
            return director::readSettingsFields(director::settingsFloatFields, settings,
                [&](std::string_view key) { return director::requireFloatField(json, key, path); });
        });
    if (failure)
        return std::unexpected(*failure);
    auto weights = requireField<director::ShotWeights>(json, "scoreWeights", path);
    if (!weights)
        return std::unexpected(weights.error());
    settings.scoreWeights = *weights;
    // Both intervals must be read before they can be compared. The error names the maximum, even
    // when a negative minimum is the cause.
    if (!settings.hasValidSwitchIntervals())
        return std::unexpected(
            corruptDataError(path.child("maxSwitchInterval"), "not above minSwitchInterval"));
    return settings;
}

} // namespace tessaroy::platform
