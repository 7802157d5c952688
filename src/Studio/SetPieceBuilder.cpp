/*
 * Turns a set piece's name into a shape, and a shape into parts added to a scene group. The two
 * steps are separate calls: setPieceShapeFor reads only the name, and buildSetPiece trusts the
 * shape it is given and hands asset and group to one builder. The builders keep no state. Each
 * reads the full width, height and depth from asset.size and places its parts by their centres,
 * which is why half sizes and half thicknesses run through the positions. The front is +z, so
 * backs sit near -z / 2.
 */
#include "Studio/SetPieceBuilder.h"

#include "Studio/StudioColors.h"
#include "Studio/StudioPart.h"

#include <cmath>
#include <numbers>

namespace tessaroy::studio {

namespace {

using platform::SceneGeometry;
using platform::SceneNode;

// Four legs `inset` in from each side, in the order + +, - +, + -, - - (x sign, z sign).
void setPieceLegs(SceneNode& group, const osg::Vec3d& size, double radius, double height, double inset, const PartLook& look)
{
    // The inset is measured to the leg's axis, not its surface: a 2 m wide top with inset 0.1 puts
    // the legs at x = ±0.9. The size must exceed twice the inset on both axes, or the offset turns
    // negative and the legs change sides.
    const double x = size.x() / 2 - inset;
    const double z = size.z() / 2 - inset;
    // A cylinder is centred on its position, so height / 2 puts its foot on y = 0.
    for (const auto& [sx, sz] : {std::pair {1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
        addPart(group, SceneGeometry::cylinder(radius, height), look, {sx * x, height / 2, sz * z});
}

// The top is 0.05 thick and centred 0.025 below the full height, so its upper face is exactly at
// s.y(). The legs stop at its underside: for a height of 0.75 the slab spans 0.70 to 0.75 and the
// legs 0 to 0.70. The thickness appears in all three figures, so change them together.
void buildDesk(const SetPieceAsset& asset, SceneNode& group)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::box(s.x(), 0.05, s.z(), 0.02), {.diffuse = StudioColors::brown, .roughness = 0.3, .metalness = 0.1},
        {0, s.y() - 0.025, 0});
    setPieceLegs(group, s, 0.03, s.y() - 0.05, 0.1, {.diffuse = StudioColors::darkGray, .roughness = 0.2, .metalness = 0.8});
}

// Proportions follow the height. The seat is centred at 0.4 of it, and the legs have that same
// length, so they end inside the cushion and leave no gap. The back covers 0.4 to 0.9 of the
// height, starting at the seat's centre: for a 1 m chair it spans 0.40 to 0.90.
void buildChair(const SetPieceAsset& asset, SceneNode& group)
{
    const osg::Vec3d& s = asset.size;
    const PartLook cushion {.diffuse = asset.color(), .roughness = 0.6};
    addPart(group, SceneGeometry::box(s.x(), 0.05, s.z(), 0.02), cushion, {0, 0.4 * s.y(), 0});
    // Half the back's 0.05 thickness is added to -z / 2, which keeps its rear face flush with the
    // rear edge of the seat.
    addPart(group, SceneGeometry::box(s.x(), 0.5 * s.y(), 0.05, 0.02), cushion, {0, 0.65 * s.y(), -s.z() / 2 + 0.025});
    setPieceLegs(group, s, 0.02, 0.4 * s.y(), 0.05, {.diffuse = StudioColors::darkGray, .metalness = 0.8});
}

void buildSofa(const SetPieceAsset& asset, SceneNode& group)
{
    const osg::Vec3d& s = asset.size;
    const PartLook fabric {.diffuse = asset.color(), .roughness = 0.8};
    addPart(group, SceneGeometry::box(s.x(), 0.6 * s.y(), s.z(), 0.05), fabric, {0, 0.3 * s.y(), 0});
    // Centred at half height and 0.7 of it tall, the back spans 0.15 to 0.85 of the height. Its
    // lower part is sunk in the base, so the two join without a seam.
    addPart(group, SceneGeometry::box(s.x(), 0.7 * s.y(), 0.2, 0.05), fabric, {0, 0.5 * s.y(), -s.z() / 2 + 0.1});
    const auto arm = SceneGeometry::box(0.2, 0.4 * s.y(), 0.8 * s.z(), 0.05);
    addPart(group, arm, fabric, {-s.x() / 2 + 0.1, 0.4 * s.y(), 0});
    addPart(group, arm, fabric, {s.x() / 2 - 0.1, 0.4 * s.y(), 0});
}

void buildTable(const SetPieceAsset& asset, SceneNode& group)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::box(s.x(), 0.05, s.z(), 0.02), {.diffuse = asset.color(), .roughness = 0.2, .metalness = 0.1},
        {0, s.y() - 0.025, 0});
    // The word in the name changes only the support, not the top. The single column replaces the
    // four legs, so the early return must stay or both would be added. For a height of 0.75 the
    // column is 0.70 long, centred at 0.35, and meets the underside of the top.
    if (asset.name.toLower().contains(QLatin1String("round"))) {
        addPart(group, SceneGeometry::cylinder(0.1, s.y() - 0.05), {.diffuse = StudioColors::darkGray, .metalness = 0.8},
            {0, (s.y() - 0.05) / 2, 0});
        return;
    }
    // The desk's legs only: a second top in the desk's brown would fight the table's own face.
    setPieceLegs(group, s, 0.03, s.y() - 0.05, 0.1, {.diffuse = StudioColors::darkGray, .roughness = 0.2, .metalness = 0.8});
}

void buildStage(const SetPieceAsset& asset, SceneNode& group)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::box(s.x(), s.y(), s.z(), 0.02), {.diffuse = StudioColors::black, .roughness = 0.1, .metalness = 0.2},
        {0, s.y() / 2, 0});
    // The edge strip lies outside the box, resting above its top and in front of its front face.
    // The finished piece therefore reaches 0.05 beyond asset.size in both height and depth.
    addPart(group, SceneGeometry::box(s.x(), 0.05, 0.05, 0.01), {.diffuse = StudioColors::systemGray, .metalness = 0.8},
        {0, s.y() + 0.025, s.z() / 2 + 0.025});
}

void buildSpeaker(const SetPieceAsset& asset, SceneNode& group)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::box(s.x(), s.y(), s.z(), 0.05), {.diffuse = StudioColors::black, .roughness = 0.8}, {0, s.y() / 2, 0});
    const PartLook driver {.diffuse = StudioColors::darkGray, .metalness = 0.3};
    // A quarter turn about X swings a cylinder's axis from +Y to +z, so its flat end faces the
    // front.
    const osg::Vec3d facingFront(std::numbers::pi / 2, 0, 0);
    // The disc is 0.02 thick and centred 0.01 ahead of the cabinet, so its rear touches the front
    // face and the whole disc stays visible.
    addPart(group, SceneGeometry::cylinder(0.25 * s.x(), 0.02), driver, {0, 0.6 * s.y(), s.z() / 2 + 0.01}, facingFront);
    addPart(group, SceneGeometry::cylinder(0.15 * s.x(), 0.02), driver, {0, 0.3 * s.y(), s.z() / 2 + 0.01}, facingFront);
}

void buildBookshelf(const SetPieceAsset& asset, SceneNode& group)
{
    const osg::Vec3d& s = asset.size;
    const PartLook wood {.diffuse = StudioColors::brown, .roughness = 0.6};
    addPart(group, SceneGeometry::box(s.x(), s.y(), 0.02, 0.01), wood, {0, s.y() / 2, -s.z() / 2 + 0.01});
    const auto side = SceneGeometry::box(0.02, s.y(), s.z(), 0.01);
    addPart(group, side, wood, {-s.x() / 2 + 0.01, s.y() / 2, 0});
    addPart(group, side, wood, {s.x() / 2 - 0.01, s.y() / 2, 0});
    // Below 0.4 m (or without a finite height) one shelf at the floor.
    const double count = std::isfinite(s.y()) ? std::trunc(s.y() / 0.4) : 0;
    // The range is checked before the cast because converting a double that does not fit an int is
    // undefined. A count of 1000 or more is treated like a tiny height and gives 0.
    const int shelves = count >= 1 && count < 1000 ? int(count) : 0;
    // The loop includes both ends, so there is one more board than `shelves`. A height of 1.8
    // gives 4.5, cut to 4, and boards at 0, 0.45, 0.9, 1.35 and 1.8.
    for (int i = 0; i <= shelves; ++i) {
        // With no shelves the division would be by zero, hence the separate case.
        const double y = shelves == 0 ? 0 : (i * s.y()) / shelves;
        // The width leaves room for the two side panels, 0.02 each.
        addPart(group, SceneGeometry::box(s.x() - 0.04, 0.03, s.z() - 0.02, 0.01), wood, {0, y, 0});
    }
}

void buildBlock(const SetPieceAsset& asset, SceneNode& group)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::box(s.x(), s.y(), s.z(), 0.02), {.diffuse = asset.color(), .roughness = 0.5, .metalness = 0.1},
        {0, s.y() / 2, 0});
}

} // namespace

// The order of the table decides, not the order of words in the name: "Speaker Table" gives a
// table because that keyword is listed before "speaker". Matching is by substring, so a keyword
// inside a longer word counts too. A new keyword must be lower case and placed with the earlier
// ones in mind.
SetPieceShape setPieceShapeFor(const QString& name)
{
    const QString lower = name.toLower();
    const std::pair<const char*, SetPieceShape> keywords[] {{"desk", SetPieceShape::desk}, {"chair", SetPieceShape::chair},
        {"sofa", SetPieceShape::sofa}, {"table", SetPieceShape::table}, {"stage", SetPieceShape::stage},
        {"platform", SetPieceShape::stage}, {"speaker", SetPieceShape::speaker}, {"bookshelf", SetPieceShape::bookshelf}};
    for (const auto& [keyword, shape] : keywords) {
        if (lower.contains(QLatin1String(keyword)))
            return shape;
    }
    return SetPieceShape::block;
}

// Each shape returns from its own case and there is no default, so a new enumerator needs a case
// here as well as a keyword above. Nothing here empties the group first.
void buildSetPiece(SetPieceShape shape, const SetPieceAsset& asset, SceneNode& group)
{
    switch (shape) {
    case SetPieceShape::desk: return buildDesk(asset, group);
    case SetPieceShape::chair: return buildChair(asset, group);
    case SetPieceShape::sofa: return buildSofa(asset, group);
    case SetPieceShape::table: return buildTable(asset, group);
    case SetPieceShape::stage: return buildStage(asset, group);
    case SetPieceShape::speaker: return buildSpeaker(asset, group);
    case SetPieceShape::bookshelf: return buildBookshelf(asset, group);
    case SetPieceShape::block: return buildBlock(asset, group);
    }
}

} // namespace tessaroy::studio
