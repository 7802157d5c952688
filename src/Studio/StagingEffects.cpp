/*
 * Draws effects machines from boxes, cylinders and rings. buildEffects picks a builder by the
 * asset's name and calls it with one purple look. The fog, haze and generic builders use that look
 * for the body; the others share the signature so they fit the same table, but leave the parameter
 * unnamed and choose their own colours. Lit details get their emission through effectsGlow. Bodies
 * stand on y = 0 and the front is +z.
 */
#include "Studio/StagingParts.h"

#include "Studio/StudioColors.h"

#include <algorithm>
#include <cmath>

namespace tessaroy::studio::staging {

namespace {

using platform::SceneGeometry;
using platform::SceneNode;

// The fields it does not name, such as roughness and metalness, keep PartLook's defaults.
PartLook effectsGlow(const osg::Vec4& diffuse, const osg::Vec4& emission, double intensity)
{
    return {.diffuse = diffuse, .emission = emission, .emissionIntensity = intensity};
}

// Also supplies the whole body of the haze machine, so a change here shows in both.
void buildFogMachine(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::box(s.x(), s.y(), s.z(), 0.05), look, {0, s.y() / 2, 0});
    // The nozzle is 0.15 long, turned to lie along z and centred 0.075 ahead of the front face, so
    // its rear end meets the body.
    addPart(group, SceneGeometry::cylinder(0.04, 0.15), {.diffuse = StudioColors::black, .metalness = 0.8},
        {0, s.y() / 2, s.z() / 2 + 0.075}, {quarterTurn, 0, 0});
    addPart(group, SceneGeometry::box(0.15, 0.08, 0.02, 0.01), effectsGlow(StudioColors::black, StudioColors::blue, 0.3),
        {s.x() / 2 + 0.01, s.y() / 2, 0});
}

void buildHazeMachine(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    buildFogMachine(asset, group, look);
    const osg::Vec3d& s = asset.size;
    // The strip is 0.02 high and centred 0.01 above the top, so it rests on the body, halfway
    // between the centre and the front edge.
    addPart(group, SceneGeometry::box(0.1, 0.02, 0.001, 0.001), effectsGlow(StudioColors::white, StudioColors::white, 0.5),
        {0, s.y() + 0.01, s.z() / 4});
}

// The body is a round tube whose radius comes from the width; the depth is not read. Parts on its
// front must therefore use s.x() / 2 where the box-shaped machines use s.z() / 2.
void buildPyroLauncher(const StagingAsset& asset, SceneNode& group, const PartLook&)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::cylinder(s.x() / 2, s.y()), {.diffuse = StudioColors::red, .metalness = 0.8}, {0, s.y() / 2, 0});
    // For a width of 0.2 the tube's surface is at z = 0.1 and the label's centre at 0.101. With a
    // thickness of 0.001 the label starts 0.0005 clear of the tube, so the tube does not hide it.
    addPart(group, SceneGeometry::box(0.08, 0.08, 0.001, 0.001), effectsGlow(StudioColors::yellow, StudioColors::red, 0.8),
        {0, s.y() / 2, s.x() / 2 + 0.001});
    addPart(group, SceneGeometry::cylinder(s.x() / 2 + 0.05, 0.05), {.diffuse = StudioColors::black, .metalness = 0.9}, {0, 0.025, 0});
}

void buildConfettiCannon(const StagingAsset& asset, SceneNode& group, const PartLook&)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::cylinder(s.x() / 2, s.y()), {.diffuse = StudioColors::blue, .metalness = 0.6}, {0, s.y() / 2, 0});
    const osg::Vec4 colours[] {StudioColors::red, StudioColors::yellow, StudioColors::green};
    // The rings sit at 0.3, 0.5 and 0.7 of the height. Their radius is 0.01 larger than the tube's
    // so that they wrap around it. The loop bound must match the number of colours.
    for (int k = 0; k < 3; ++k)
        addPart(group, SceneGeometry::torus(s.x() / 2 + 0.01, 0.01), effectsGlow(colours[k], colours[k], 0.5),
            {0, s.y() * (0.3 + 0.2 * k), 0});
}

void buildWindMachine(const StagingAsset& asset, SceneNode& group, const PartLook&)
{
    const osg::Vec3d& s = asset.size;
    // The smaller of width and height sets the radius, so the circle fits the front face: a 1.0 by
    // 0.6 front gives 0.24, a circle 0.48 across.
    const double radius = 0.4 * std::min(s.x(), s.y());
    addPart(group, SceneGeometry::box(s.x(), s.y(), s.z(), 0.1), {.diffuse = StudioColors::systemGray, .metalness = 0.8}, {0, s.y() / 2, 0});
    addPart(group, SceneGeometry::cylinder(radius, 0.02), {.diffuse = StudioColors::lightGray, .transparency = 0.7},
        {0, s.y() / 2, s.z() / 2 + 0.01}, {quarterTurn, 0, 0});
    // The ring is centred on the disc's front face, 0.02 ahead of the body, and frames the disc's
    // rim.
    addPart(group, SceneGeometry::torus(radius, 0.01), {.diffuse = StudioColors::darkGray, .metalness = 0.9},
        {0, s.y() / 2, s.z() / 2 + 0.02}, {quarterTurn, 0, 0});
}

void buildBubbleMachine(const StagingAsset& asset, SceneNode& group, const PartLook&)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::box(s.x(), s.y(), s.z(), 0.05), {.diffuse = StudioColors::teal, .roughness = 0.3, .metalness = 0.2},
        {0, s.y() / 2, 0});
    const double radius = 0.3 * s.x();
    for (int k = 0; k < 6; ++k) {
        // Six positions 60° apart, worked out in single precision and then widened, in line with
        // quarterTurn. For a width of 0.5 the radius is 0.15, and k = 1 lands at about x = 0.075,
        // z = 0.130.
        const double angle = double(2.0f * float(k) * std::numbers::pi_v<float> / 6.0f);
        addPart(group, SceneGeometry::cylinder(0.01, 0.02), {.diffuse = StudioColors::black},
            {radius * std::cos(angle), s.y() + 0.01, radius * std::sin(angle)});
    }
    addPart(group, SceneGeometry::box(0.6 * s.x(), 0.3 * s.y(), 0.6 * s.z(), 0.02), {.diffuse = StudioColors::blue, .transparency = 0.3},
        {0, 0.75 * s.y(), 0});
}

void buildGenericEffectsMachine(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::box(s.x(), s.y(), s.z(), 0.05), look, {0, s.y() / 2, 0});
    addPart(group, SceneGeometry::box(0.1, 0.05, 0.01, 0.005), effectsGlow(StudioColors::black, StudioColors::green, 0.3),
        {s.x() / 2 + 0.005, s.y() / 2, 0});
}

} // namespace

void buildEffects(const StagingAsset& asset, SceneNode& group)
{
    // The order matters where a name holds two keys: "Confetti Wind Machine" becomes a confetti
    // cannon. "fog machine" and "haze machine" need the full phrase, so a plain "Fogger" gets the
    // generic body.
    static constexpr KeyedBuilder keys[] {{"fog machine", buildFogMachine}, {"haze machine", buildHazeMachine}, {"pyro", buildPyroLauncher},
        {"confetti", buildConfettiCannon}, {"wind", buildWindMachine}, {"bubble", buildBubbleMachine}};
    const PartLook look {.diffuse = StudioColors::purple, .roughness = 0.7};
    builderFor(asset.name, keys, buildGenericEffectsMachine)(asset, group, look);
}

} // namespace tessaroy::studio::staging
