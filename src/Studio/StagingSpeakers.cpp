/*
 * Draws loudspeaker cabinets, their drivers and their mounting parts. buildSpeakers picks a
 * builder by name and passes one matt black look for the cabinets; drivers and poles use the
 * constants below, which the builders only read. Drivers are thin cylinders turned so a flat end
 * faces the front, and they are placed half their thickness or slightly more ahead of the face.
 * The generic cabinet serves both as fallback and as the body of the side fill.
 */
#include "Studio/StagingParts.h"

#include "Studio/StudioColors.h"

#include <algorithm>

namespace tessaroy::studio::staging {

namespace {

using platform::SceneGeometry;
using platform::SceneNode;

// Turns a cylinder's axis from +Y to +z. Parts on a tilted face need the tilt added, as in
// buildMonitorWedge.
const osg::Vec3d speakerFacingFront(quarterTurn, 0, 0);
const PartLook speakerPlainDriver {.diffuse = StudioColors::darkGray};
const PartLook speakerSteelDriver {.diffuse = StudioColors::darkGray, .metalness = 0.3};
const PartLook speakerPole {.diffuse = StudioColors::darkGray, .metalness = 0.8};

// The points sit a third of the width to each side of the centre, with their centres on the top
// face, so half of each sphere shows above it.
void addRiggingPoints(const StagingAsset& asset, SceneNode& group)
{
    const osg::Vec3d& s = asset.size;
    const PartLook point {.diffuse = StudioColors::yellow, .metalness = 0.8};
    addPart(group, SceneGeometry::sphere(0.02), point, {-s.x() / 3, s.y(), 0});
    addPart(group, SceneGeometry::sphere(0.02), point, {s.x() / 3, s.y(), 0});
}

void addSpeakerHandles(const StagingAsset& asset, SceneNode& group)
{
    const osg::Vec3d& s = asset.size;
    const PartLook handle {.diffuse = StudioColors::darkGray, .metalness = 0.8};
    addPart(group, SceneGeometry::torus(0.04, 0.01), handle, {-s.x() / 2 - 0.02, s.y() / 2, 0}, {0, quarterTurn, 0});
    addPart(group, SceneGeometry::torus(0.04, 0.01), handle, {s.x() / 2 + 0.02, s.y() / 2, 0}, {0, quarterTurn, 0});
}

void buildLineArrayModule(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::box(s.x(), s.y(), s.z(), 0.02), look, {0, s.y() / 2, 0});
    for (int k = 0; k < 4; ++k)
        addPart(group, SceneGeometry::cylinder(0.025, 0.005), speakerSteelDriver, {0, s.y() / 2 + (k - 1.5) * 0.04, s.z() / 2 + 0.003},
            speakerFacingFront);
    addRiggingPoints(asset, group);
}

void buildSubwoofer(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::box(s.x(), s.y(), s.z(), 0.05), look, {0, s.y() / 2, 0});
    addPart(group, SceneGeometry::cylinder(0.35 * std::min(s.x(), s.z()), 0.02), speakerSteelDriver, {0, s.y() / 2, s.z() / 2 + 0.01},
        speakerFacingFront);
    // This cylinder is 0.1 long and centred 0.05 ahead of the face, so its full length stands out
    // in front.
    addPart(group, SceneGeometry::cylinder(0.05, 0.1), {.diffuse = StudioColors::black, .metalness = 0.8},
        {s.x() / 3, s.y() / 2, s.z() / 2 + 0.05}, speakerFacingFront);
    addSpeakerHandles(asset, group);
}

void buildMonitorWedge(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const osg::Vec3d& s = asset.size;
    // A negative turn about X tips the front upwards: the direction it faces goes from (0, 0, 1)
    // to about (0, 0.26, 0.97).
    const double tilt = -15 * std::numbers::pi / 180;
    addPart(group, SceneGeometry::box(s.x(), s.y(), s.z(), 0.03), look, {0, s.y() / 2, 0}, {tilt, 0, 0});
    // A quarter turn plus the tilt is 75°, which takes the cylinder's axis to the same (0, 0.26,
    // 0.97) as the cabinet's front. With the plain quarter turn the driver would not lie parallel
    // to the tilted face.
    addPart(group, SceneGeometry::cylinder(0.25 * s.x(), 0.01), speakerPlainDriver, {0, s.y() / 2, s.z() / 2 + 0.005},
        {quarterTurn + tilt, 0, 0});
    addPart(group, SceneGeometry::cone(0.02, 0.06, 0.03), speakerPlainDriver, {s.x() / 4, s.y() / 2, s.z() / 2 + 0.015},
        {quarterTurn + tilt, 0, 0});
}

// The height is split into three equal cabinets. At 1.8 the pitch is 0.6 and the centres are 0.3,
// 0.9 and 1.5. Each box is 0.02 shorter than the pitch, which leaves a visible gap between
// neighbours and 0.01 below the lowest.
void buildMainSpeakerStack(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const osg::Vec3d& s = asset.size;
    const double pitch = s.y() / 3;
    const double front = s.z() / 2 + 0.005;
    for (int i = 0; i < 3; ++i) {
        const double y = i * pitch + pitch / 2;
        addPart(group, SceneGeometry::box(s.x(), pitch - 0.02, s.z(), 0.03), look, {0, y, 0});
        // The bottom cabinet has one large central driver; the two above have a medium one on the
        // left and a small one on the right.
        if (i == 0) {
            addPart(group, SceneGeometry::cylinder(0.25 * s.x(), 0.01), speakerPlainDriver, {0, y, front}, speakerFacingFront);
        } else {
            addPart(group, SceneGeometry::cylinder(0.15 * s.x(), 0.01), speakerPlainDriver, {-s.x() / 4, y, front}, speakerFacingFront);
            addPart(group, SceneGeometry::cylinder(0.08 * s.x(), 0.01), speakerPlainDriver, {s.x() / 4, y, front}, speakerFacingFront);
        }
    }
}

void buildGenericSpeaker(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::box(s.x(), s.y(), s.z(), 0.03), look, {0, s.y() / 2, 0});
    addPart(group, SceneGeometry::cylinder(0.25 * std::min(s.x(), s.z()), 0.01), speakerPlainDriver, {0, s.y() / 2, s.z() / 2 + 0.005},
        speakerFacingFront);
}

// Starts from the generic cabinet, so a change there shows here as well.
void buildSideFillSpeaker(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    buildGenericSpeaker(asset, group, look);
    addPart(group, SceneGeometry::cylinder(0.02, asset.size.y() + 0.5), speakerPole, {0, -0.25, 0});
}

void buildDelayTower(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::cylinder(s.x() / 2, s.y()), speakerPole, {0, s.y() / 2, 0});
    for (int k = 0; k < 4; ++k) {
        // The product with 0.5 comes first, so the division by 3 is done in floating point and not
        // cut to a whole number. The factors are 0.3, 0.467, 0.633 and 0.8: on a 6 m tower the
        // boxes hang at 1.8, 2.8, 3.8 and 4.8.
        const double y = s.y() * (0.3 + 0.5 * k / 3);
        // The box is 0.4 wide and centred 0.2 beyond the pole's radius, so its inner side touches
        // the pole.
        addPart(group, SceneGeometry::box(0.4, 0.2, 0.3, 0.02), look, {s.x() / 2 + 0.2, y, 0});
        addPart(group, SceneGeometry::cylinder(0.08, 0.01), speakerPlainDriver, {s.x() / 2 + 0.35, y, 0}, {0, 0, quarterTurn});
    }
}

} // namespace

void buildSpeakers(const StagingAsset& asset, SceneNode& group)
{
    // Keys are whole phrases, so "Monitor" alone gets the generic cabinet. With two keys the
    // earlier wins: "Line Array Subwoofer" is built as a line array module.
    static constexpr KeyedBuilder keys[] {{"line array", buildLineArrayModule}, {"subwoofer", buildSubwoofer},
        {"monitor wedge", buildMonitorWedge}, {"main speaker stack", buildMainSpeakerStack}, {"side fill", buildSideFillSpeaker},
        {"delay tower", buildDelayTower}};
    const PartLook look {.diffuse = StudioColors::black, .roughness = 0.8};
    builderFor(asset.name, keys, buildGenericSpeaker)(asset, group, look);
}

} // namespace tessaroy::studio::staging
