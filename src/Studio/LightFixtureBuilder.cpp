/*
 * Builds a light's visible body from simple shapes, choosing one of three builders by the light's
 * kind. Each builder adds its parts straight to the caller's group, in coordinates around the
 * group's origin. The glowing parts share one look that takes its colour from the asset, while the
 * housings keep fixed colours. Sizes are constants chosen so that neighbouring parts meet, so
 * changing one means moving those next to it.
 */
#include "Studio/LightFixtureBuilder.h"

#include "Studio/StudioColors.h"
#include "Studio/StudioPart.h"

#include <numbers>

namespace tessaroy::studio {

namespace {

using platform::SceneGeometry;
using platform::SceneNode;

// The asset's colour goes into the emission only, over a white base; an empty transparency leaves
// that setting unspecified.
PartLook fixtureGlow(const LightAsset& asset, double intensity, std::optional<double> transparency)
{
    return {.diffuse = StudioColors::white, .emission = asset.color(), .emissionIntensity = intensity, .transparency = transparency};
}

void buildPanelFixture(const LightAsset& asset, SceneNode& group)
{
    addPart(group, SceneGeometry::box(1.5, 1.0, 0.1, 0.02), fixtureGlow(asset, 0.8, std::nullopt), {});
    const PartLook housing {.diffuse = StudioColors::black, .roughness = 0.2, .metalness = 0.8};
    // Bars 0.05 thick centred at 0.525 start exactly at the panel's edge, 0.5; their 0.12 depth
    // stands 0.01 proud of the panel on both faces.
    addPart(group, SceneGeometry::box(1.6, 0.05, 0.12, 0.01), housing, {0, 0.525, 0});
    addPart(group, SceneGeometry::box(1.6, 0.05, 0.12, 0.01), housing, {0, -0.525, 0});
    addPart(group, SceneGeometry::box(0.05, 1.0, 0.12, 0.01), housing, {-0.775, 0, 0});
    addPart(group, SceneGeometry::box(0.05, 1.0, 0.12, 0.01), housing, {0.775, 0, 0});
    // Turned a quarter about X to lie along Z, the rod spans -0.55 to -0.05 and so ends at the
    // panel's back face.
    addPart(group, SceneGeometry::cylinder(0.03, 0.5), housing, {0, 0, -0.3}, {std::numbers::pi / 2, 0, 0});
}

void buildSpotFixture(const LightAsset& asset, SceneNode& group)
{
    const PartLook housing {.diffuse = StudioColors::black, .roughness = 0.3, .metalness = 0.8};
    const osg::Vec3d alongZ(std::numbers::pi / 2, 0, 0);
    addPart(group, SceneGeometry::cylinder(0.15, 0.4), housing, {}, alongZ);
    // The can ends at z 0.2, so this 0.02 thick disc, centred on 0.21, sits on its end instead of
    // inside it.
    addPart(group, SceneGeometry::cylinder(0.13, 0.02), fixtureGlow(asset, 1.0, 0.9), {0, 0, 0.21}, alongZ);
    addPart(group, SceneGeometry::torus(0.2, 0.02), housing, {}, {0, 0, std::numbers::pi / 2});
    addPart(group, SceneGeometry::cylinder(0.1, 0.8), housing, {0, -0.4, 0});
}

void buildBulbFixture(const LightAsset& asset, SceneNode& group)
{
    addPart(group, SceneGeometry::sphere(0.1), fixtureGlow(asset, 1.0, 0.8), {});
    addPart(group, SceneGeometry::cylinder(0.07, 0.15), {.diffuse = StudioColors::systemGray, .metalness = 0.8}, {0, -0.175, 0});
    addPart(group, SceneGeometry::cone(0, 0.2, 0.3), {.diffuse = StudioColors::darkGray, .roughness = 0.4, .metalness = 0.6}, {0, 0.25, 0});
    // The cord depends on the asset's name, not the light's kind: "Living Room" gets one whatever
    // its case, an ambient light named "Fill" does not.
    const QString name = asset.name.toLower();
    // The cord spans 0.4 to 1.4, starting at the tip of the shade.
    if (name.contains(QLatin1String("ambient")) || name.contains(QLatin1String("room")))
        addPart(group, SceneGeometry::cylinder(0.005, 1.0), {.diffuse = StudioColors::black}, {0, 0.9, 0});
}

} // namespace

void buildLightFixture(platform::SceneLight::Kind kind, const LightAsset& asset, SceneNode& group)
{
    // There is no default, so a newly added kind gets no fixture until it has a case here.
    switch (kind) {
    case platform::SceneLight::Kind::directional: return buildPanelFixture(asset, group);
    case platform::SceneLight::Kind::spot: return buildSpotFixture(asset, group);
    case platform::SceneLight::Kind::ambient:
    case platform::SceneLight::Kind::omni: return buildBulbFixture(asset, group);
    }
}

} // namespace tessaroy::studio
