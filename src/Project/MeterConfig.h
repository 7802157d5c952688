// One level meter of the stored mixer, showing an audio bus by its identifier (unchecked).
// A plain value kept in the document's mixer on the main thread.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QUuid>

#include <array>

namespace tessaroy::project {

struct MeterConfig {
    enum class MeterType { vu, peak, rms };
    enum class MeterPosition { left, right, center };

    MeterConfig() = default;
    MeterConfig(QUuid busId, MeterType type, MeterPosition position)
        : busId(busId)
        , type(type)
        , position(position)
    {
    }

    const QUuid& id() const { return m_id; }

    QUuid busId;
    MeterType type = MeterType::vu;
    MeterPosition position = MeterPosition::left;

    bool operator==(const MeterConfig&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("id", &MeterConfig::m_id), jsonField("busId", &MeterConfig::busId),
            jsonField("type", &MeterConfig::type), jsonField("position", &MeterConfig::position)};
    }

private:
    QUuid m_id = QUuid::createUuid();
};

constexpr std::array<platform::RawValue<MeterConfig::MeterType>, 3> rawValueTable(MeterConfig::MeterType)
{
    using enum MeterConfig::MeterType;
    return {{{vu, "vu"}, {peak, "peak"}, {rms, "rms"}}};
}

constexpr std::array<platform::RawValue<MeterConfig::MeterPosition>, 3> rawValueTable(
    MeterConfig::MeterPosition)
{
    using enum MeterConfig::MeterPosition;
    return {{{left, "left"}, {right, "right"}, {center, "center"}}};
}

} // namespace tessaroy::project
