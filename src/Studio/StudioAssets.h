// The built-in catalogs of the studio: LED walls, cameras, lights, set pieces and staging
// equipment. Entries are constant values; a catalog is built once per process at its first use
// (safe against concurrent first uses), so ids are stable within a run and fresh on every launch.
#pragma once

#include "Studio/StudioCategories.h"

#include <QString>
#include <QUuid>

#include <osg/Vec3d>
#include <osg/Vec4>

#include <optional>
#include <vector>

namespace tessaroy::studio {

// What the pickers and add menus handle an entry of any catalog by.
class StudioAsset {
public:
    virtual ~StudioAsset() = default;
    virtual QUuid assetID() const = 0;
    virtual QString assetName() const = 0;
    virtual QString icon() const = 0;
    virtual osg::Vec4 color() const = 0;
};

struct LEDWallAsset final : StudioAsset {
    LEDWallAsset(QString name, double width, double height, double resolutionWidth, double resolutionHeight,
        float pixelPitch, float brightness, QString description = {});
    QUuid id = QUuid::createUuid();
    QString name;
    double width; // metres
    double height;
    double resolutionWidth; // pixels
    double resolutionHeight;
    float pixelPitch; // millimetres
    float brightness; // nits
    QString description;

    static const std::vector<LEDWallAsset>& predefinedWalls();
    QUuid assetID() const override { return id; }
    QString assetName() const override { return name; }
    QString icon() const override;
    osg::Vec4 color() const override;
};

struct CameraAsset final : StudioAsset {
    CameraAsset(QString name, double focalLength, float fieldOfView, QString type = QStringLiteral("Broadcast"),
        QString description = {});
    QUuid id = QUuid::createUuid();
    QString name;
    QString type;
    double focalLength; // millimetres
    float fieldOfView; // degrees
    QString description;

    static const std::vector<CameraAsset>& predefinedCameras();
    // A new list (fresh ids) for "news", "talkshow", "podcast" or "concert", any case; the
    // predefined cameras for any other type.
    static std::vector<CameraAsset> forStudioType(const QString& studioType);
    QString previewImage() const;
    float recommendedDistance() const; // metres
    QUuid assetID() const override { return id; }
    QString assetName() const override { return name; }
    QString icon() const override;
    osg::Vec4 color() const override;
};

struct LightAsset final : StudioAsset {
    LightAsset(QString name, QString lightType, float intensity, std::optional<float> beamAngle, QString description = {});
    QUuid id = QUuid::createUuid();
    QString name;
    QString lightType; // "directional", "spot" or "omni"
    float intensity;
    std::optional<float> beamAngle; // degrees
    QString description;

    static const std::vector<LightAsset>& predefinedLights();
    QUuid assetID() const override { return id; }
    QString assetName() const override { return name; }
    QString icon() const override;
    osg::Vec4 color() const override;
};

struct SetPieceAsset final : StudioAsset {
    SetPieceAsset(QString name, StudioCategory category, SetPieceSubcategory subcategory, osg::Vec3d size,
        QString description, QString thumbnailImage);
    QUuid id = QUuid::createUuid();
    QString name;
    StudioCategory category;
    SetPieceSubcategory subcategory;
    osg::Vec3d size; // width, height, depth in metres
    QString description;
    QString thumbnailImage;

    static const std::vector<SetPieceAsset>& predefinedPieces();
    static std::vector<SetPieceAsset> pieces(StudioCategory category, SetPieceSubcategory subcategory);
    QUuid assetID() const override { return id; }
    QString assetName() const override { return name; }
    QString icon() const override { return thumbnailImage; }
    osg::Vec4 color() const override;
};

struct StagingAsset final : StudioAsset {
    StagingAsset(QString name, StagingCategory category, osg::Vec3d size, QString description, QString thumbnailImage);
    QUuid id = QUuid::createUuid();
    QString name;
    StagingCategory category;
    osg::Vec3d size;
    QString description;
    QString thumbnailImage;

    static const std::vector<StagingAsset>& predefinedStaging();
    static std::vector<StagingAsset> stagingAssets(StagingCategory category);
    QUuid assetID() const override { return id; }
    QString assetName() const override { return name; }
    QString icon() const override { return thumbnailImage; }
    osg::Vec4 color() const override;
};

} // namespace tessaroy::studio
