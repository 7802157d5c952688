/*
 * Draws rigging hardware from a few primitives. buildRigging picks a builder by name and passes a
 * shiny yellow look, which all but the span set use. The origin differs between pieces: the hoist
 * and the generic box start at y = 0, while the rigging point, shackle and span set are centred on
 * the origin and the bridle spreads up from it. Code that places these pieces cannot assume they
 * stand on the floor.
 */
#include "Studio/StagingParts.h"

#include "Studio/StudioColors.h"

namespace tessaroy::studio::staging {

namespace {

using platform::SceneGeometry;
using platform::SceneNode;

void buildChainHoist(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::box(s.x(), 0.4 * s.y(), s.z(), 0.02), {.diffuse = StudioColors::black, .metalness = 0.8},
        {0, 0.8 * s.y(), 0});
    addPart(group, SceneGeometry::cylinder(0.01, 0.6 * s.y()), look, {0, 0.3 * s.y(), 0});
    addPart(group, SceneGeometry::torus(0.03, 0.008), look, {});
    addPart(group, SceneGeometry::sphere(0.02), look, {0, s.y(), 0});
}

void buildRiggingPoint(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::sphere(s.x() / 2), look, {});
    // The sphere's radius follows the width, but the plate's position follows the height. The
    // plate rests on top of the sphere when width and height are equal.
    addPart(group, SceneGeometry::box(1.5 * s.x(), 0.01, 1.5 * s.z(), 0.001), {.diffuse = StudioColors::red}, {0, s.y() / 2 + 0.005, 0});
}

void buildShackle(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::torus(s.x() / 2, s.z()), look, {}, {quarterTurn, 0, 0});
    // The pin is 2.2 ring radii long, so it passes the ring radius by a tenth at each end: with a
    // radius of 0.05 it reaches 0.055 each way.
    addPart(group, SceneGeometry::cylinder(0.8 * s.z(), 2.2 * (s.x() / 2)), look, {}, {0, 0, quarterTurn});
}

void buildSpanSet(const StagingAsset& asset, SceneNode& group, const PartLook&)
{
    const osg::Vec3d& s = asset.size;
    const PartLook strap {.diffuse = StudioColors::purple};
    addPart(group, SceneGeometry::box(s.x(), s.y(), s.z(), 0.005), strap, {});
    for (const double x : {-s.x() / 2, s.x() / 2})
        addPart(group, SceneGeometry::torus(2 * s.y(), s.y()), strap, {x, 0, 0}, {0, 0, quarterTurn});
}

// Four legs run from the centre to points at half the height, one pair along x and one along z.
// For a size of (2, 1, 2) the first pick is (1, 0.5, 0) and addBrace makes a leg about 1.118 long.
// Each pick is both the leg's end and the centre of its sphere, so the two stay joined.
void buildBridleAssembly(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::sphere(0.03), look, {});
    const osg::Vec3d picks[] {{s.x() / 2, s.y() / 2, 0}, {-s.x() / 2, s.y() / 2, 0}, {0, s.y() / 2, s.z() / 2}, {0, s.y() / 2, -s.z() / 2}};
    for (const osg::Vec3d& pick : picks) {
        addBrace(group, {}, pick, look, 0.005);
        addPart(group, SceneGeometry::sphere(0.02), look, pick);
    }
}

void buildGenericRigging(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::box(s.x(), s.y(), s.z(), 0.01), look, {0, s.y() / 2, 0});
}

} // namespace

void buildRigging(const StagingAsset& asset, SceneNode& group)
{
    // Most keys are two-word phrases, so a name such as "Hoist" alone falls to the generic box.
    static constexpr KeyedBuilder keys[] {{"chain hoist", buildChainHoist}, {"rigging point", buildRiggingPoint},
        {"shackle", buildShackle}, {"span set", buildSpanSet}, {"bridle", buildBridleAssembly}};
    const PartLook look {.diffuse = StudioColors::yellow, .roughness = 0.2, .metalness = 0.9};
    builderFor(asset.name, keys, buildGenericRigging)(asset, group, look);
}

} // namespace tessaroy::studio::staging
