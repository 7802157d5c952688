/*
 * Draws decks, risers, catwalks, steps and shells. buildPlatforms matches the asset's name against
 * its table and calls the chosen builder with one brown look, which all but the orchestra shell
 * use. The riser is built on top of the stage deck, which in turn adds the edge trim. Sizes are
 * full extents and bodies stand on y = 0, so s.y() is the walking surface that trims and rails are
 * measured from.
 */
#include "Studio/StagingParts.h"

#include "Studio/StudioColors.h"

#include <cmath>

namespace tessaroy::studio::staging {

namespace {

using platform::SceneGeometry;
using platform::SceneNode;

// The strips are 0.03 high and centred 0.015 above the deck, so they rest on its surface. Each is
// centred on an edge, with half of its 0.02 width hanging over.
void addDeckEdgeTrim(const StagingAsset& asset, SceneNode& group)
{
    const osg::Vec3d& s = asset.size;
    const PartLook trim {.diffuse = StudioColors::darkGray, .metalness = 0.8};
    for (const double z : {-s.z() / 2, s.z() / 2})
        addPart(group, SceneGeometry::box(s.x(), 0.03, 0.02, 0.005), trim, {0, s.y() + 0.015, z});
    for (const double x : {-s.x() / 2, s.x() / 2})
        addPart(group, SceneGeometry::box(0.02, 0.03, s.z(), 0.005), trim, {x, s.y() + 0.015, 0});
}

void buildStageDeck(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::box(s.x(), s.y(), s.z(), 0.01), look, {0, s.y() / 2, 0});
    const PartLook leg {.diffuse = StudioColors::darkGray, .metalness = 0.8};
    const double x = s.x() / 2 - 0.1;
    const double z = s.z() / 2 - 0.1;
    for (const auto& [sx, sz] : {std::pair {1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
        addPart(group, SceneGeometry::cylinder(0.03, s.y() / 2), leg, {sx * x, s.y() / 4, sz * z});
    addDeckEdgeTrim(asset, group);
}

// The deck comes first, with its legs and trim, and the riser adds just a front panel. A change to
// the deck therefore changes the riser too.
void buildStageRiser(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    buildStageDeck(asset, group, look);
    const osg::Vec3d& s = asset.size;
    // The panel runs from y = 0 up to 0.05 below the top: for a height of 0.4 it is 0.35 tall and
    // centred at 0.175. The height must be greater than 0.05 for the panel to have any.
    addPart(group, SceneGeometry::box(s.x(), s.y() - 0.05, 0.02, 0.01), {.diffuse = StudioColors::black},
        {0, s.y() / 2 - 0.025, s.z() / 2 + 0.01});
}

void buildCatwalk(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::box(s.x(), s.y(), s.z(), 0.01), look, {0, s.y() / 2, 0});
    const PartLook rail {.diffuse = StudioColors::yellow, .metalness = 0.8};
    // At least two posts, because the spacing below divides by posts - 1 and both ends need one. A
    // 6 m catwalk gets 4, at x = -3, -1, 1 and 3; a 1 m one would get 0 and is raised to 2.
    const int posts = std::max(2, int(std::trunc(s.x() / 1.5)));
    for (const int side : {-1, 1}) {
        const double z = double(float(side) * float(s.z() / 2));
        // The quarter turn about Z lays the rail along x. Its height of 0.9 above the deck equals
        // the posts' length, so they end at the rail's axis.
        addPart(group, SceneGeometry::cylinder(0.02, s.x()), rail, {0, s.y() + 0.9, z}, {0, 0, quarterTurn});
        for (int i = 0; i < posts; ++i)
            addPart(group, SceneGeometry::cylinder(0.02, 0.9), rail, {double(i) / (posts - 1) * s.x() - s.x() / 2, s.y() + 0.45, z});
    }
}

void buildStageSteps(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const osg::Vec3d& s = asset.size;
    // Below 0.2 the count is 0 and the loop, with its divisions by `treads`, does not run. A
    // height that is not finite gives 0 as well, since it cannot be cast to an int.
    const int treads = std::isfinite(s.y()) ? int(std::trunc(s.y() / 0.2)) : 0;
    for (int i = 0; i < treads; ++i) {
        // The rise is worked out again from the cut count, so the last tread ends exactly at the
        // full height. A height of 0.9 gives 4 treads of 0.225, not 4.5 of 0.2. The first is at
        // the front and each next one is higher and further towards -z.
        const double rise = s.y() / treads;
        const double depth = s.z() / treads;
        addPart(group, SceneGeometry::box(s.x(), rise, depth, 0.01), look, {0, i * rise + rise / 2, s.z() / 2 - i * depth - depth / 2});
    }
    addPart(group, SceneGeometry::cylinder(0.02, s.z()), {.diffuse = StudioColors::blue, .metalness = 0.8},
        {s.x() / 2 + 0.1, 0.8 * s.y(), 0}, {quarterTurn, 0, 0});
}

void buildOrchestraShell(const StagingAsset& asset, SceneNode& group, const PartLook&)
{
    const osg::Vec3d& s = asset.size;
    // The 22.5° turn is about the vertical axis, so the panel still stands on y = 0.
    addPart(group, SceneGeometry::box(s.x(), s.y(), s.z(), 0.05), {.diffuse = StudioColors::brown, .roughness = 0.4}, {0, s.y() / 2, 0},
        {0, double(std::numbers::pi_v<float> / 8), 0});
    const PartLook brace {.diffuse = StudioColors::darkGray, .metalness = 0.8};
    for (const double x : {-s.x() / 2, s.x() / 2})
        addPart(group, SceneGeometry::cylinder(0.03, s.y()), brace, {x, s.y() / 2, -s.z() / 2 - 0.05});
}

void buildGenericPlatform(const StagingAsset& asset, SceneNode& group, const PartLook& look)
{
    const osg::Vec3d& s = asset.size;
    addPart(group, SceneGeometry::box(s.x(), s.y(), s.z(), 0.02), look, {0, s.y() / 2, 0});
}

} // namespace

void buildPlatforms(const StagingAsset& asset, SceneNode& group)
{
    // A name with two keys takes the earlier one: "Stage Deck Riser" is built as a deck, without
    // the riser's front panel.
    static constexpr KeyedBuilder keys[] {{"stage deck", buildStageDeck}, {"riser", buildStageRiser}, {"catwalk", buildCatwalk},
        {"steps", buildStageSteps}, {"orchestra shell", buildOrchestraShell}};
    const PartLook look {.diffuse = StudioColors::brown, .roughness = 0.6, .metalness = 0.1};
    builderFor(asset.name, keys, buildGenericPlatform)(asset, group, look);
}

} // namespace tessaroy::studio::staging
