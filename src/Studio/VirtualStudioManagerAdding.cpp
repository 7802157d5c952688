/*
 * Turns catalog assets into objects on the stage. Each add method builds geometry into a fresh
 * scene node, has addGroupObject wrap that node in a StudioObject, puts the result on the stage
 * and returns it, so that a caller can go on adjusting it. addObject is the way in for a tool: it
 * takes the first asset of the matching catalog and passes it to the add method for that kind.
 */
#include "Studio/VirtualStudioManager.h"

#include "Studio/LightFixtureBuilder.h"
#include "Studio/SetPieceBuilder.h"
#include "Studio/StagingBuilder.h"
#include "Studio/StudioConsoleText.h"

#include "Platform/Log/Console.h"

namespace tessaroy::studio {

namespace {

// The comparison ignores case, so "Spot" and "SPOT" both give a spot. Text that matches neither
// name, including an empty string, falls back to omni.
platform::SceneLight::Kind addingLightKind(const QString& lightType)
{
    const QString type = lightType.toLower();
    if (type == QLatin1String("directional"))
        return platform::SceneLight::Kind::directional;
    if (type == QLatin1String("spot"))
        return platform::SceneLight::Kind::spot;
    return platform::SceneLight::Kind::omni;
}

} // namespace

// Leaves the object off the stage: the callers still have to pass it to addObjectToStage.
VirtualStudioManager::SharedStudioObject VirtualStudioManager::addGroupObject(
    const QString& name, StudioTool type, const osg::Vec3d& position, const platform::SceneNode& group)
{
    auto object = std::make_shared<StudioObject>(name, type, position);
    // Kept apart from the object's own name, which may change later: stageSet stores this entry
    // and buildOf finds the asset by it when a set is rebuilt.
    object->catalogEntry = {name};
    platform::SceneNode(object->node).addChild(group);
    return object;
}

VirtualStudioManager::SharedStudioObject VirtualStudioManager::addSetPiece(
    const SetPieceAsset& asset, const osg::Vec3d& position)
{
    auto group = platform::SceneNode::named(asset.name);
    buildSetPiece(setPieceShapeFor(asset.name), asset, group);
    const auto object = addGroupObject(asset.name, StudioTool::setPiece, position, group);
    // Has to follow addGroupObject, which hangs the finished geometry under the object's node.
    object->setupHighlightAfterGeometry();
    addObjectToStage(object);
    platform::console(QStringLiteral("➕ Added Enhanced Set Piece: ") + asset.name + QStringLiteral(" at ") + consoleVectorText(position));
    return object;
}

VirtualStudioManager::SharedStudioObject VirtualStudioManager::addLight(
    const LightAsset& asset, const osg::Vec3d& position)
{
    auto group = platform::SceneNode::named(asset.name);
    platform::SceneLight light {
        .kind = addingLightKind(asset.lightType), .intensity = asset.intensity, .color = asset.color(), .castsShadow = true};
    // Only a spot gets angles; the other kinds keep the defaults of SceneLight. Without a beam
    // angle in the asset, 30 is used and the inner angle becomes 21; a beam of 60 gives 42.
    if (light.kind == platform::SceneLight::Kind::spot) {
        const double beam = asset.beamAngle.value_or(30);
        light.spotAngle = beam;
        light.innerSpotAngle = 0.7 * beam;
    }
    buildLightFixture(light.kind, asset, group);
    // The light sits inside its fixture, which would otherwise shadow all it lights.
    group.setCastsShadow(false);
    platform::SceneNode source;
    source.setLight(light);
    group.addChild(source);

    const auto object = addGroupObject(asset.name, StudioTool::light, position, group);
    object->setupHighlightAfterGeometry();
    addObjectToStage(object);
    platform::console(QStringLiteral("➕ Added Enhanced Light: ") + asset.name + QStringLiteral(" (") + asset.lightType
        + QStringLiteral(") at ") + consoleVectorText(position));
    return object;
}

VirtualStudioManager::SharedStudioObject VirtualStudioManager::addStagingEquipment(
    const StagingAsset& asset, const osg::Vec3d& position)
{
    auto group = platform::SceneNode::named(asset.name);
    buildStagingEquipment(asset, group);
    const auto object = addGroupObject(asset.name, StudioTool::staging, position, group);
    addObjectToStage(object);
    object->setupHighlightAfterGeometry();
    platform::console(QStringLiteral("➕ Added Staging Equipment: ") + asset.name + QStringLiteral(" (")
        + stagingCategoryName(asset.category) + QStringLiteral(") at ") + consoleVectorText(position));
    return object;
}

// The select tool adds nothing, and neither does a tool whose catalog is empty.
void VirtualStudioManager::addObject(StudioTool type, const osg::Vec3d& position)
{
    // Takes the add method as a member pointer, so one helper serves catalogs of different asset
    // types. The object that the add method returns is dropped here.
    const auto withFirst = [&](const auto& catalog, auto add) {
        if (!catalog.empty())
            (this->*add)(catalog.front(), position);
    };
    switch (type) {
    case StudioTool::select: return;
    case StudioTool::ledWall: return withFirst(LEDWallAsset::predefinedWalls(), &VirtualStudioManager::addLEDWall);
    case StudioTool::camera: return withFirst(CameraAsset::predefinedCameras(), &VirtualStudioManager::addCamera);
    case StudioTool::setPiece: return withFirst(SetPieceAsset::predefinedPieces(), &VirtualStudioManager::addSetPiece);
    case StudioTool::light: return withFirst(LightAsset::predefinedLights(), &VirtualStudioManager::addLight);
    case StudioTool::staging: return withFirst(StagingAsset::predefinedStaging(), &VirtualStudioManager::addStagingEquipment);
    }
}

} // namespace tessaroy::studio
