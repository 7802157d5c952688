/*
 * Assembles the wall from simple shapes centred on the group's origin, so moving the returned
 * group moves the whole wall. Screen, bars and supports all pass through one helper that sets
 * material and position. Every offset is derived from the given width and height.
 */
#include "Studio/LEDWallBuilder.h"

#include "Studio/StudioColors.h"

namespace tessaroy::studio {

namespace {

platform::SceneNode ledWallPart(platform::SceneGeometry geometry, const platform::SceneMaterial& material, const osg::Vec3d& position)
{
    geometry.setFirstMaterial(material);
    platform::SceneNode part;
    part.setGeometry(geometry);
    part.setPosition(position);
    return part;
}

} // namespace

platform::SceneNode buildLEDWallGroup(const QString& name, double width, double height)
{
    platform::SceneMaterial screenMaterial;
    screenMaterial.diffuseColor = StudioColors::black;
    screenMaterial.lightingModel = platform::SceneMaterial::LightingModel::physicallyBased;
    screenMaterial.metalness = 0.1;
    screenMaterial.roughness = 0.2;
    screenMaterial.emissionIntensity = 0.1;

    auto group = platform::SceneNode::named(name + QStringLiteral("_group"));
    auto screen = ledWallPart(platform::SceneGeometry::plane(width, height), screenMaterial, {});
    screen.setName(QStringLiteral("screen"));
    group.addChild(screen);

    platform::SceneMaterial frame;
    frame.diffuseColor = StudioColors::darkGray;
    frame.metalness = 0.8;
    frame.roughness = 0.3;
    // The top and bottom bars run 0.1 past each side to fill the corners, since the side bars are
    // only as tall as the screen.
    const double outerWidth = width + 0.2;
    // Each bar's centre lies half its thickness outside the screen edge: at height 3 the top bar
    // is centred on 1.55 and spans 1.5 to 1.6, covering none of the picture.
    group.addChild(ledWallPart(platform::SceneGeometry::box(outerWidth, 0.1, 0.05, 0.02), frame, {0, height / 2 + 0.05, 0.025}));
    group.addChild(ledWallPart(platform::SceneGeometry::box(outerWidth, 0.1, 0.05, 0.02), frame, {0, -height / 2 - 0.05, 0.025}));
    group.addChild(ledWallPart(platform::SceneGeometry::box(0.1, height, 0.05, 0.02), frame, {-width / 2 - 0.05, 0, 0.025}));
    group.addChild(ledWallPart(platform::SceneGeometry::box(0.1, height, 0.05, 0.02), frame, {width / 2 + 0.05, 0, 0.025}));

    // Both limits are exclusive, so an 8 by 6 wall gets no supports.
    if (width > 8 || height > 6) {
        platform::SceneMaterial support;
        support.diffuseColor = StudioColors::systemGray;
        support.metalness = 0.9;
        support.roughness = 0.1;
        // Lowering the centre by 1 puts all the extra length below: at height 4 the pole spans -4
        // to 2, level with the screen's top.
        group.addChild(ledWallPart(platform::SceneGeometry::cylinder(0.05, height + 2), support, {-width / 2 - 0.5, -1, -0.3}));
        group.addChild(ledWallPart(platform::SceneGeometry::cylinder(0.05, height + 2), support, {width / 2 + 0.5, -1, -0.3}));
    }
    return group;
}

} // namespace tessaroy::studio
