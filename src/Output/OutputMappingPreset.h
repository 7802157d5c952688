// A named, tagged and dated copy of an output mapping that the operator applies again later.
// Identified by `id`, which lives only as long as the running program: reading a document always
// gives fresh identities. A plain value; any thread.
#pragma once

#include "Output/OutputMapping.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace tessaroy::output {

struct OutputMappingPreset {
    QUuid id = QUuid::createUuid();
    QString name;
    OutputMapping mapping;
    std::optional<QString> description;
    QStringList tags;
    QDateTime createdAt = QDateTime::currentDateTimeUtc();
    QDateTime updatedAt = QDateTime::currentDateTimeUtc();

    OutputMappingPreset() = default;
    OutputMappingPreset(QString name, OutputMapping mapping, std::optional<QString> description);

    // Stores the mapping and stamps `updatedAt`.
    void updateMapping(const OutputMapping& newMapping);

    friend bool operator==(const OutputMappingPreset&, const OutputMappingPreset&) = default;
};

} // namespace tessaroy::output

namespace tessaroy::platform {

// "id" is written but never read.
template<>
struct JsonCodec<output::OutputMappingPreset> {
    static nlohmann::json encode(const output::OutputMappingPreset& preset);
    static std::expected<output::OutputMappingPreset, JsonDecodeError> decode(
        const nlohmann::json& json, const JsonKeyPath& path);
};

} // namespace tessaroy::platform
