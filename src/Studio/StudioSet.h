// The studio set as a project keeps it: each placed object by kind and catalog entry with its
// name, transform, visibility, lock and LED-wall content, the feed of each wall by its camera's
// stable device id, the stage's virtual cameras with position, orientation and lens, and the stage
// camera each bus shows. A stored set is taken whole or refused whole. A plain value; any thread.
#pragma once

#include "Studio/StudioCatalogEntry.h"
#include "Studio/StudioTool.h"

#include "Platform/Json/JsonCodec.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <osg/Vec3d>

#include <expected>
#include <optional>

namespace tessaroy::studio {

constexpr std::array<platform::RawValue<StudioTool>, 6> rawValueTable(StudioTool)
{
    return {{{StudioTool::select, "select"}, {StudioTool::ledWall, "ledWall"}, {StudioTool::camera, "camera"},
        {StudioTool::setPiece, "setPiece"}, {StudioTool::light, "light"}, {StudioTool::staging, "staging"}}};
}

constexpr std::array<platform::RawValue<LEDWallContentType>, 6> rawValueTable(LEDWallContentType)
{
    return {{{LEDWallContentType::none, "none"}, {LEDWallContentType::cameraFeed, "cameraFeed"},
        {LEDWallContentType::staticImage, "staticImage"}, {LEDWallContentType::videoFile, "videoFile"},
        {LEDWallContentType::colorPattern, "colorPattern"},
        {LEDWallContentType::testPattern, "testPattern"}}};
}

} // namespace tessaroy::studio

namespace tessaroy::platform {

// [x, y, z], finite numbers.
template<>
struct JsonCodec<osg::Vec3d> {
    static nlohmann::json encode(const osg::Vec3d& vector);
    static std::expected<osg::Vec3d, JsonDecodeError> decode(
        const nlohmann::json& json, const JsonKeyPath& path);
};

} // namespace tessaroy::platform

namespace tessaroy::studio {

struct StudioSet {
    static constexpr qint64 currentVersion = 1;

    struct Object {
        StudioTool kind = StudioTool::setPiece;
        StudioCatalogEntry catalogEntry;
        QString name;
        osg::Vec3d position;
        osg::Vec3d rotation; // Euler angles in radians
        osg::Vec3d scale {1, 1, 1};
        bool isVisible = true;
        bool isLocked = false;
        LEDWallContentType content = LEDWallContentType::none;
        // An LED wall's camera, by the device's unique id.
        std::optional<QString> feedDeviceID;

        static constexpr auto jsonFields()
        {
            return std::tuple {platform::jsonField("kind", &Object::kind),
                platform::jsonField("catalogEntry", &Object::catalogEntry),
                platform::jsonField("name", &Object::name),
                platform::jsonField("position", &Object::position),
                platform::jsonField("rotation", &Object::rotation),
                platform::jsonField("scale", &Object::scale),
                platform::jsonField("visible", &Object::isVisible),
                platform::jsonField("locked", &Object::isLocked),
                platform::jsonField("content", &Object::content),
                platform::jsonField("feedDeviceID", &Object::feedDeviceID)};
        }
        bool operator==(const Object&) const = default;
    };

    struct Camera {
        QUuid id;
        QString name;
        osg::Vec3d position;
        osg::Vec3d rotation; // Euler angles in radians
        double focalLength = 50; // millimetres
        bool isVisible = true;

        static constexpr auto jsonFields()
        {
            return std::tuple {platform::jsonField("id", &Camera::id),
                platform::jsonField("name", &Camera::name),
                platform::jsonField("position", &Camera::position),
                platform::jsonField("rotation", &Camera::rotation),
                platform::jsonField("focalLength", &Camera::focalLength),
                platform::jsonField("visible", &Camera::isVisible)};
        }
        bool operator==(const Camera&) const = default;
    };

    qint64 version = currentVersion;
    QList<Object> objects;
    QList<Camera> cameras;
    // The stage camera on each bus, one of `cameras`.
    std::optional<QUuid> previewCameraID;
    std::optional<QUuid> programCameraID;

    static constexpr auto jsonFields()
    {
        return std::tuple {platform::jsonField("version", &StudioSet::version),
            platform::jsonField("objects", &StudioSet::objects),
            platform::jsonField("cameras", &StudioSet::cameras),
            platform::jsonField("previewCameraID", &StudioSet::previewCameraID),
            platform::jsonField("programCameraID", &StudioSet::programCameraID)};
    }
    bool operator==(const StudioSet&) const = default;

    // A stored set, checked beyond its form: no more objects and cameras than a stage holds
    // (counted before any is read), a version this one reads, a feed only on a wall, a lens longer
    // than zero, camera ids that are unique and bus cameras among them. An object of a kind no
    // catalog builds is taken; the stage leaves it out.
    static std::expected<StudioSet, platform::JsonDecodeError> fromJson(const nlohmann::json& json);
    nlohmann::json toJson() const;
    // Clamps each position, scale and lens into StudioBounds, logging each object or camera it
    // changes; returns their names, in the set's order.
    QStringList bringWithinBounds();
};

} // namespace tessaroy::studio
