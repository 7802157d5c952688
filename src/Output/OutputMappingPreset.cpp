/*
 * Turns a preset into a JSON object and back, and stamps its time of change when its mapping is
 * replaced. Decoding starts from a newly built preset, whose default members supply the id, and
 * then overwrites the dates with the stored ones.
 */
#include "Output/OutputMappingPreset.h"

namespace tessaroy::output {

OutputMappingPreset::OutputMappingPreset(
    QString name, OutputMapping mapping, std::optional<QString> description)
    : name(std::move(name))
    , mapping(mapping)
    , description(std::move(description))
{
}

void OutputMappingPreset::updateMapping(const OutputMapping& newMapping)
{
    mapping = newMapping;
    // Only this path moves the time of change; assigning the mapping member directly leaves the
    // old stamp. The time is UTC, like the defaults.
    updatedAt = QDateTime::currentDateTimeUtc();
}

} // namespace tessaroy::output

namespace tessaroy::platform {

nlohmann::json JsonCodec<output::OutputMappingPreset>::encode(const output::OutputMappingPreset& preset)
{
    nlohmann::json object {
        {"id", toJson(preset.id)},
        {"name", toJson(preset.name)},
        {"mapping", toJson(preset.mapping)},
        {"tags", toJson(preset.tags)},
        {"createdAt", toJson(preset.createdAt)},
        {"updatedAt", toJson(preset.updatedAt)},
    };
    // Without a description the key is left out altogether, not written as null.
    if (preset.description)
        object["description"] = toJson(*preset.description);
    return object;
}

std::expected<output::OutputMappingPreset, JsonDecodeError> JsonCodec<output::OutputMappingPreset>::decode(
    const nlohmann::json& json, const JsonKeyPath& path)
{
    // Fields are read one after another and the first fault ends the decoding, so the caller gets
    // one error and no half-filled preset.
    auto name = requireField<QString>(json, "name", path);
    if (!name)
        return std::unexpected(name.error());
    auto mapping = requireField<output::OutputMapping>(json, "mapping", path);
    if (!mapping)
        return std::unexpected(mapping.error());
    auto description = optionalField<QString>(json, "description", path);
    // This tests for a decoding error, not for absence: a missing description arrives as a
    // successful, empty optional.
    if (!description)
        return std::unexpected(description.error());
    auto tags = requireField<QStringList>(json, "tags", path);
    if (!tags)
        return std::unexpected(tags.error());
    auto createdAt = requireField<QDateTime>(json, "createdAt", path);
    if (!createdAt)
        return std::unexpected(createdAt.error());
    auto updatedAt = requireField<QDateTime>(json, "updatedAt", path);
    if (!updatedAt)
        return std::unexpected(updatedAt.error());
    output::OutputMappingPreset preset(std::move(*name), *mapping, std::move(*description));
    preset.tags = std::move(*tags);
    // Construction has just set both dates to the present moment, so the stored ones must be
    // assigned afterwards.
    preset.createdAt = *createdAt;
    preset.updatedAt = *updatedAt;
    return preset;
}

} // namespace tessaroy::platform
