// One input of the routing: a camera, media file, virtual camera or screen capture, with the
// identifier of what it shows. A plain value kept in the document's routing on the main thread.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QString>
#include <QUuid>

#include <array>
#include <optional>

namespace tessaroy::project {

struct InputSource {
    enum class SourceType { camera, mediaFile, virtualCamera, screenCapture };

    InputSource() = default;
    InputSource(QString name, SourceType type)
        : name(std::move(name))
        , type(type)
    {
    }

    const QUuid& id() const { return m_id; }

    QString name;
    SourceType type = SourceType::camera;
    std::optional<QString> deviceId; // the capture device's unique identifier, for a camera
    std::optional<QUuid> mediaFileId;
    std::optional<QUuid> virtualCameraId;

    bool operator==(const InputSource&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("id", &InputSource::m_id), jsonField("name", &InputSource::name),
            jsonField("type", &InputSource::type), jsonField("deviceId", &InputSource::deviceId),
            jsonField("mediaFileId", &InputSource::mediaFileId),
            jsonField("virtualCameraId", &InputSource::virtualCameraId)};
    }

private:
    QUuid m_id = QUuid::createUuid();
};

constexpr std::array<platform::RawValue<InputSource::SourceType>, 4> rawValueTable(InputSource::SourceType)
{
    using enum InputSource::SourceType;
    return {{{camera, "camera"}, {mediaFile, "mediaFile"}, {virtualCamera, "virtualCamera"},
        {screenCapture, "screenCapture"}}};
}

} // namespace tessaroy::project
