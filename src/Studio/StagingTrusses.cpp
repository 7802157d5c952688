/*
 * Draws trusses, towers and base plates from tubes, spheres and plates. buildTrussing picks a
 * builder by name and passes one light metal look. Straight runs are four chords along x with
 * crossed braces between them, and the lighting truss is that same run with clamps added below.
 * Braces go through addBrace, which finds length and angles from two end points. Only some
 * builders read asset.size; the corner and the T-junction have fixed dimensions.
 */
#include "Studio/StagingParts.h"

#include "Studio/StudioColors.h"

#include <cmath>

namespace tessaroy::studio::staging {

namespace {

using platform::SceneGeometry;
using platform::SceneNode;

// Pairs of y and z: the corners of a square 0.3 on a side, centred on the axis of the truss. The
// brace ends in buildStraightTruss use the same 0.15 and must change with it.
const std::pair<double, double> trussChordCorners[] {{0.15, 0.15}, {0.15, -0.15}, {-0.15, 0.15}, {-0.15, -0.15}};

// The angles turn each tube about its own centre, while the corner offsets stay in y and z. They
// fit tubes that end up along x.
void addTrussSection(SceneNode& group, double length, const PartLook& look, const osg::Vec3d& angles)
{
    for (const auto& [y, z] : trussChordCorners)
        addPart(group, SceneGeometry::cylinder(0.02, length), look, {0, y, z}, angles);
}

void buildStraightTruss(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const double length = asset.size.x();
    addTrussSection(group, length, look, {0, 0, quarterTurn});
    // At least three stations, which also keeps the divisor below from reaching zero. A 3 m truss
    // gets 6, from -1.5 to 1.5 in steps of 0.6, so the spacing is not exactly 0.5. A 1 m truss is
    // raised from 2 to 3, at -0.5, 0 and 0.5.
    const int stations = std::max(3, int(std::trunc(length / 0.5)));
    for (int i = 0; i < stations; ++i) {
        const double x = double(i) / (stations - 1) * length - length / 2;
        // The two braces join opposite corners and cross on the axis. They are thinner than the
        // chords, at 0.7 of their radius.
        addBrace(group, {x, 0.15, 0.15}, {x, -0.15, -0.15}, look, 0.7 * 0.02);
        addBrace(group, {x, 0.15, -0.15}, {x, -0.15, 0.15}, look, 0.7 * 0.02);
    }
}

void buildCornerTruss(const StagingAsset&, SceneNode& group, const PartLook& look)
{
    for (const double z : {0.15, -0.15})
        for (const double y : {0.15, -0.15})
            addPart(group, SceneGeometry::cylinder(0.02, 0.3), look, {0, y, z}, {0, 0, quarterTurn});
    for (const double x : {0.15, -0.15})
        for (const double y : {0.15, -0.15})
            addPart(group, SceneGeometry::cylinder(0.02, 0.3), look, {x, y, 0});
    // One sphere at each of the eight corners of a 0.3 cube; they are wider than the tubes.
    for (const double z : {0.15, -0.15})
        for (const double y : {0.15, -0.15})
            for (const double x : {0.15, -0.15})
                addPart(group, SceneGeometry::sphere(0.03), look, {x, y, z});
}

void buildTJunctionTruss(const StagingAsset&, SceneNode& group, const PartLook& look)
{
    addTrussSection(group, 0.3, look, {0, 0, quarterTurn});
    addTrussSection(group, 0.3, look, {0, quarterTurn, 0});
    addPart(group, SceneGeometry::sphere(0.04), look, {});
}

void buildLightingTruss(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    buildStraightTruss(asset, group, look);
    const double width = asset.size.x();
    const PartLook clamp {.diffuse = StudioColors::black, .metalness = 0.9};
    // Below 0.5 m there are no clamps.
    const int clamps = int(std::trunc(width / 0.5));
    for (int j = 0; j < clamps; ++j) {
        // max keeps a single clamp from dividing 0 by 0; it then sits at the left end. A 2 m truss
        // gets 4 clamps, at -1, -0.33, 0.33 and 1.
        const double x = double(j) / std::max(1, clamps - 1) * width - width / 2;
        // The clamp spans y = -0.25 to -0.15, so its top is level with the axes of the lower
        // chords. The small sphere sits at its lower end.
        addPart(group, SceneGeometry::box(0.05, 0.1, 0.08, 0.01), clamp, {x, -0.2, 0});
        addPart(group, SceneGeometry::sphere(0.01), clamp, {x, -0.25, 0});
    }
}

void buildGroundSupportTower(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const double height = asset.size.y();
    for (const auto& [x, z] : {std::pair {0.2, 0.2}, {-0.2, 0.2}, {0.2, -0.2}, {-0.2, -0.2}})
        addPart(group, SceneGeometry::cylinder(0.03, height), look, {x, height / 2, z});
    // As with the straight truss, a minimum of three keeps the divisor above zero. A 6 m tower
    // gets 4 levels, at 0, 2, 4 and 6, with the first on the floor and the last at the top plate.
    const int levels = std::max(3, int(std::trunc(height / 1.5)));
    for (int i = 0; i < levels; ++i) {
        const double y = double(i) / (levels - 1) * height;
        addBrace(group, {0.2, y, 0.2}, {-0.2, y, -0.2}, look, 0.024);
        addBrace(group, {-0.2, y, 0.2}, {0.2, y, -0.2}, look, 0.024);
    }
    addPart(group, SceneGeometry::box(0.5, 0.02, 0.5, 0.01), look, {0, height, 0});
}

void buildTrussBasePlate(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const osg::Vec3d& s = asset.size;
    const PartLook plate {.diffuse = StudioColors::darkGray, .roughness = 0.1, .metalness = 0.9};
    addPart(group, SceneGeometry::box(s.x(), s.y(), s.z(), 0.02), plate, {0, s.y() / 2, 0});
    // The stub starts at y = 0 inside the plate and ends 0.05 above its top: with a plate 0.02
    // thick it is 0.07 long and centred at 0.035.
    addPart(group, SceneGeometry::cylinder(0.05, s.y() + 0.05), look, {0, s.y() / 2 + 0.025, 0});
    const double x = s.x() / 2 - 0.1;
    const double z = s.z() / 2 - 0.1;
    for (const auto& [sx, sz] : {std::pair {1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
        addPart(group, SceneGeometry::torus(0.04, 0.01), plate, {sx * x, s.y(), sz * z});
}

} // namespace

void buildTrussing(const StagingAsset& asset, SceneNode& group)
{
    // The first entry names the fallback builder too, but it is still needed: being first, it
    // keeps a "Straight Truss Corner" from matching "corner". "Corner Lighting Truss" becomes a
    // corner piece, without clamps.
    static constexpr KeyedBuilder keys[] {{"straight truss", buildStraightTruss}, {"corner", buildCornerTruss},
        {"t-junction", buildTJunctionTruss}, {"lighting truss", buildLightingTruss}, {"tower", buildGroundSupportTower},
        {"base plate", buildTrussBasePlate}};
    const PartLook look {.diffuse = StudioColors::lightGray, .roughness = 0.3, .metalness = 0.8};
    builderFor(asset.name, keys, buildStraightTruss)(asset, group, look);
}

} // namespace tessaroy::studio::staging
