// Catalog entries placed on the stage: set pieces, lights and staging drawn from primitives by the
// builder their name or kind picks, the first entry of each kind, and the selection operations.
#include "Studio/SetPieceBuilder.h"
#include "Studio/VirtualStudioManager.h"

#include "SceneNodeLines.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <ranges>

using namespace tessaroy;
using namespace tessaroy::studio;
using platform::SceneNode;
using test::childLines;
using test::nodeLine;

namespace {

SceneNode addingGroupOf(const VirtualStudioManager::SharedStudioObject& object)
{
    // The group of parts is the first child of an object's node, ahead of the selection outline. A
    // builder that put anything before the group would break the light, staging and truss tests,
    // which all read their parts through here.
    return object->node.children().front();
}

VirtualStudioManager::SharedStudioObject addedLast(const VirtualStudioManager& manager)
{
    // Additions go to the end of the list, so this must be called straight after the add it is
    // meant to find, and not on an empty list.
    return manager.studioObjects->back();
}

} // namespace

TEST(StudioAddingTest, SetPieceNamesPickTheirBuilderByTheFirstKeyword)
{
    // The order in which keywords are tried decides, not their place in the name: "Chair by the
    // Desk" is a desk although "Chair" is read first. Case does not matter, as "DJ PLATFORM"
    // shows, and a name without a keyword, such as "DJ Booth", becomes a plain block.
    const std::pair<const char*, SetPieceShape> cases[] {{"News Desk", SetPieceShape::desk}, {"Host Desk", SetPieceShape::desk},
        {"Anchor Chair", SetPieceShape::chair}, {"Guest Sofa", SetPieceShape::sofa}, {"Coffee Table", SetPieceShape::table},
        {"Round Table", SetPieceShape::table}, {"Performance Stage", SetPieceShape::stage}, {"DJ PLATFORM", SetPieceShape::stage},
        {"Speaker Stack", SetPieceShape::speaker}, {"Bookshelf", SetPieceShape::bookshelf},
        {"Teleprompter", SetPieceShape::block}, {"DJ Booth", SetPieceShape::block}, {"Wide Backdrop (16:9)", SetPieceShape::block},
        {"Chair by the Desk", SetPieceShape::desk}};
    for (const auto& [name, shape] : cases)
        EXPECT_EQ(setPieceShapeFor(QString::fromUtf8(name)), shape) << name;
}

TEST(StudioAddingTest, SetPiecesStandOnTheFloorInAGroupNamedAfterThem)
{
    // The size is width, height and depth in metres along x, y and z. The parts are the complete
    // list of the group's children in drawing order, where a leading "-" stands for a node without
    // a name.
    struct Case {
        const char* name;
        osg::Vec3d size;
        QStringList parts;
    };
    // Positions follow from the size, with y counted up from the floor. The 0.8 high desk has a
    // 0.05 top centred at 0.8 - 0.025 = 0.775 on legs of 0.75 centred at 0.375, each 0.1 in from
    // the edges: 2 / 2 - 0.1 = 0.9 and 1 / 2 - 0.1 = 0.4. The 1.9 high bookshelf has five shelves
    // 1.9 / 4 = 0.475 apart, the first at 0. Numbers print with six significant digits, so tiny
    // rounding errors do not show.
    const Case cases[] {
        {"Desk", {2, 0.8, 1},
            {"- box 2x0.05x1 c0.02 @ 0,0.775,0", "- cylinder r0.03 h0.75 @ 0.9,0.375,0.4", "- cylinder r0.03 h0.75 @ -0.9,0.375,0.4",
                "- cylinder r0.03 h0.75 @ 0.9,0.375,-0.4", "- cylinder r0.03 h0.75 @ -0.9,0.375,-0.4"}},
        {"Chair", {0.6, 1, 0.6},
            {"- box 0.6x0.05x0.6 c0.02 @ 0,0.4,0", "- box 0.6x0.5x0.05 c0.02 @ 0,0.65,-0.275", "- cylinder r0.02 h0.4 @ 0.25,0.2,0.25",
                "- cylinder r0.02 h0.4 @ -0.25,0.2,0.25", "- cylinder r0.02 h0.4 @ 0.25,0.2,-0.25", "- cylinder r0.02 h0.4 @ -0.25,0.2,-0.25"}},
        {"Sofa", {2, 1, 1},
            {"- box 2x0.6x1 c0.05 @ 0,0.3,0", "- box 2x0.7x0.2 c0.05 @ 0,0.5,-0.4", "- box 0.2x0.4x0.8 c0.05 @ -0.9,0.4,0",
                "- box 0.2x0.4x0.8 c0.05 @ 0.9,0.4,0"}},
        {"Round Table", {1, 0.75, 1}, {"- box 1x0.05x1 c0.02 @ 0,0.725,0", "- cylinder r0.1 h0.7 @ 0,0.35,0"}},
        {"Coffee Table", {1.2, 0.45, 0.6},
            {"- box 1.2x0.05x0.6 c0.02 @ 0,0.425,0", "- cylinder r0.03 h0.4 @ 0.5,0.2,0.2", "- cylinder r0.03 h0.4 @ -0.5,0.2,0.2",
                "- cylinder r0.03 h0.4 @ 0.5,0.2,-0.2", "- cylinder r0.03 h0.4 @ -0.5,0.2,-0.2"}},
        {"Stage", {4, 0.5, 3}, {"- box 4x0.5x3 c0.02 @ 0,0.25,0", "- box 4x0.05x0.05 c0.01 @ 0,0.525,1.525"}},
        {"Speaker", {0.6, 1, 0.5},
            {"- box 0.6x1x0.5 c0.05 @ 0,0.5,0", "- cylinder r0.15 h0.02 @ 0,0.6,0.26", "- cylinder r0.09 h0.02 @ 0,0.3,0.26"}},
        {"Bookshelf", {2, 1.9, 0.4},
            {"- box 2x1.9x0.02 c0.01 @ 0,0.95,-0.19", "- box 0.02x1.9x0.4 c0.01 @ -0.99,0.95,0", "- box 0.02x1.9x0.4 c0.01 @ 0.99,0.95,0",
                "- box 1.96x0.03x0.38 c0.01 @ 0,0,0", "- box 1.96x0.03x0.38 c0.01 @ 0,0.475,0", "- box 1.96x0.03x0.38 c0.01 @ 0,0.95,0",
                "- box 1.96x0.03x0.38 c0.01 @ 0,1.425,0", "- box 1.96x0.03x0.38 c0.01 @ 0,1.9,0"}},
        {"Teleprompter", {0.5, 1.2, 0.4}, {"- box 0.5x1.2x0.4 c0.02 @ 0,0.6,0"}},
    };
    // One manager takes all the pieces, so the size check after the loop also shows that each add
    // made exactly one object.
    VirtualStudioManager manager;
    for (const auto& each : cases) {
        const SetPieceAsset asset(QString::fromUtf8(each.name), StudioCategory::newsStudio, SetPieceSubcategory::furniture,
            each.size, {}, {});
        manager.addSetPiece(asset, {1, 0, -2});
        const auto object = addedLast(manager);
        EXPECT_EQ(object->type.get(), StudioTool::setPiece);
        EXPECT_EQ(object->name.get(), asset.name);
        // The object's own node carries the stage position, and the group below it stays at the
        // origin. That is why the expected part lines do not depend on where the piece is placed.
        EXPECT_EQ(nodeLine(object->node), "- @ 1,0,-2");
        const auto children = object->node.children();
        // This has to stop the test on a wrong count, because the lines below index both children.
        ASSERT_EQ(children.size(), 2u) << each.name << ": the group and the outline";
        EXPECT_EQ(nodeLine(children[0]), asset.name + QStringLiteral(" @ 0,0,0"));
        EXPECT_TRUE(children[1].name().startsWith(QLatin1String("selection_outline_")));
        EXPECT_EQ(childLines(children[0]), each.parts) << each.name;
        EXPECT_EQ(children[0].parent(), object->node);
    }
    EXPECT_EQ(manager.studioObjects->size(), std::size(cases));
}

TEST(StudioAddingTest, LightsCarryTheirFixtureAndThenTheirLight)
{
    // The part count leaves out the node that holds the light itself. The angles are in degrees,
    // and an empty beam means the asset names none.
    struct Case {
        const char* name;
        const char* type;
        std::optional<float> beam;
        platform::SceneLight::Kind kind;
        std::size_t fixtureParts;
        double inner;
        double outer;
    };
    using Kind = platform::SceneLight::Kind;
    // A spot's inner angle is 0.7 of its outer one: a beam of 40 gives 28, and a missing beam
    // falls back to 30 and gives 21. The type is matched without regard to case, and "area" is
    // drawn as an omni light. The ambient light has the same type as the fill but one fixture part
    // more, so the name has a say in the fixture too.
    const Case cases[] {{"Key", "directional", std::nullopt, Kind::directional, 6, 0, 45},
        {"Spot", "spot", 40.f, Kind::spot, 4, 28, 40}, {"Plain Spot", "SPOT", std::nullopt, Kind::spot, 4, 21, 30},
        {"Fill", "omni", std::nullopt, Kind::omni, 3, 0, 45}, {"Panel", "area", std::nullopt, Kind::omni, 3, 0, 45},
        {"Ambient ROOM Light", "omni", std::nullopt, Kind::omni, 4, 0, 45}};
    VirtualStudioManager manager;
    for (const auto& each : cases) {
        manager.addLight(LightAsset(QString::fromUtf8(each.name), QString::fromUtf8(each.type), 1500, each.beam), {0, 3, 0});
        const auto object = addedLast(manager);
        EXPECT_EQ(object->type.get(), StudioTool::light);
        const auto parts = addingGroupOf(object).children();
        // The extra one is the light's node, which is added after the fixture; the last child is
        // therefore the one to ask for the light.
        ASSERT_EQ(parts.size(), each.fixtureParts + 1) << each.name;
        const auto light = parts.back().light();
        ASSERT_TRUE(light.has_value()) << each.name;
        EXPECT_EQ(light->kind, each.kind) << each.name;
        EXPECT_EQ(light->intensity, 1500);
        // No colour was passed to these assets, so they are expected to share the colour of the
        // first catalog light.
        EXPECT_EQ(light->color, LightAsset::predefinedLights().front().color());
        // The beam is a float and the angles are compared as doubles, so an exact comparison could
        // fail on rounding alone.
        EXPECT_NEAR(light->innerSpotAngle, each.inner, 1e-5) << each.name;
        EXPECT_NEAR(light->spotAngle, each.outer, 1e-5) << each.name;
    }
}

TEST(StudioAddingTest, StagingIsDrawnByTheBuilderOfItsCategoryAndFirstKey)
{
    using enum StagingCategory;
    // Each line pairs a part's index in the group with its expected text. An entry without lines
    // checks the number of parts only.
    struct Case {
        StagingCategory category;
        const char* name;
        osg::Vec3d size;
        std::size_t parts;
        std::vector<std::pair<std::size_t, const char*>> lines {};
    };
    // When a name holds two keys the first one tried wins: "Subwoofer Monitor Wedge" gets the
    // subwoofer's 5 parts, not the wedge's 3. Keys match inside words, so "Windows" is built like
    // the wind machine. Steps are 0.2 high: a height of 0.8 gives four, each 0.6 / 4 = 0.15 deep,
    // plus a rail, while a height of 0.1 still gives one. The first bridle leg spans 0.5 by 0.5,
    // so its length is 0.707107 and its centre lies at 0.25, 0.25.
    const Case cases[] {
        {speakers, "Main Speaker Stack", {1.2, 2.0, 0.8}, 8,
            {{0, "- box 1.2x0.646667x0.8 c0.03 @ 0,0.333333,0"}, {1, "- cylinder r0.3 h0.01 @ 0,0.333333,0.405"},
                {3, "- cylinder r0.18 h0.01 @ -0.3,1,0.405"}, {4, "- cylinder r0.096 h0.01 @ 0.3,1,0.405"}}},
        {speakers, "Line Array Module", {0.6, 0.25, 0.45}, 7,
            {{1, "- cylinder r0.025 h0.005 @ 0,0.065,0.228"}, {4, "- cylinder r0.025 h0.005 @ 0,0.185,0.228"},
                {5, "- sphere r0.02 @ -0.2,0.25,0"}}},
        {speakers, "18\" Subwoofer", {0.7, 0.7, 0.8}, 5,
            {{1, "- cylinder r0.245 h0.02 @ 0,0.35,0.41"}, {2, "- cylinder r0.05 h0.1 @ 0.233333,0.35,0.45"},
                {3, "- torus 0.04/0.01 @ -0.37,0.35,0"}}},
        {speakers, "Delay Tower", {0.4, 4.0, 0.4}, 9, {{0, "- cylinder r0.2 h4 @ 0,2,0"}, {3, "- box 0.4x0.2x0.3 c0.02 @ 0.4,1.86667,0"},
            {8, "- cylinder r0.08 h0.01 @ 0.55,3.2,0"}}},
        {speakers, "Side Fill Speaker", {0.8, 1.2, 0.6}, 3, {{2, "- cylinder r0.02 h1.7 @ 0,-0.25,0"}}},
        {speakers, "Subwoofer Monitor Wedge", {0.7, 0.7, 0.8}, 5},
        {speakers, "Monitor Wedge", {0.6, 0.4, 0.5}, 3},
        {speakers, "Column", {0.3, 1.5, 0.3}, 2},
        {rigging, "Chain Hoist (1 Ton)", {0.3, 0.8, 0.3}, 4,
            {{0, "- box 0.3x0.32x0.3 c0.02 @ 0,0.64,0"}, {1, "- cylinder r0.01 h0.48 @ 0,0.24,0"}, {3, "- sphere r0.02 @ 0,0.8,0"}}},
        {rigging, "Rigging Point", {0.2, 0.2, 0.2}, 2, {{0, "- sphere r0.1 @ 0,0,0"}, {1, "- box 0.3x0.01x0.3 c0.001 @ 0,0.105,0"}}},
        {rigging, "Shackle", {0.1, 0.1, 0.05}, 2, {{0, "- torus 0.05/0.05 @ 0,0,0"}, {1, "- cylinder r0.04 h0.11 @ 0,0,0"}}},
        {rigging, "Span Set (6')", {1.83, 0.05, 0.05}, 3, {{1, "- torus 0.1/0.05 @ -0.915,0,0"}}},
        {rigging, "Bridle Assembly", {1.0, 1.0, 0.1}, 9,
            {{1, "- cylinder r0.005 h0.707107 @ 0.25,0.25,0"}, {5, "- cylinder r0.005 h0.502494 @ 0,0.25,0.025"}}},
        {rigging, "Beam Clamp", {0.2, 0.1, 0.1}, 1, {{0, "- box 0.2x0.1x0.1 c0.01 @ 0,0.05,0"}}},
        {staging, "Stage Deck (4'x8')", {2.44, 0.2, 1.22}, 9,
            {{1, "- cylinder r0.03 h0.1 @ 1.12,0.05,0.51"}, {5, "- box 2.44x0.03x0.02 c0.005 @ 0,0.215,-0.61"}}},
        {staging, "Stage Riser (2' High)", {2.44, 0.61, 1.22}, 10, {{9, "- box 2.44x0.56x0.02 c0.01 @ 0,0.28,0.62"}}},
        {staging, "Drum Riser", {3.0, 0.4, 2.5}, 10, {{4, "- cylinder r0.03 h0.2 @ -1.4,0.1,-1.15"}, {9, "- box 3x0.35x0.02 c0.01 @ 0,0.175,1.26"}}},
        {staging, "Catwalk Section", {3.0, 0.1, 0.6}, 7,
            {{1, "- cylinder r0.02 h3 @ 0,1,-0.3"}, {2, "- cylinder r0.02 h0.9 @ -1.5,0.55,-0.3"}, {6, "- cylinder r0.02 h0.9 @ 1.5,0.55,0.3"}}},
        {staging, "Stage Steps", {1.2, 0.8, 0.6}, 5,
            {{0, "- box 1.2x0.2x0.15 c0.01 @ 0,0.1,0.225"}, {3, "- box 1.2x0.2x0.15 c0.01 @ 0,0.7,-0.225"},
                {4, "- cylinder r0.02 h0.6 @ 0.7,0.64,0"}}},
        {staging, "Low Steps", {1.2, 0.1, 0.6}, 1},
        {staging, "Orchestra Shell", {4.0, 3.0, 0.3}, 3, {{1, "- cylinder r0.03 h3 @ -2,1.5,-0.2"}}},
        {staging, "Thrust", {2, 0.5, 2}, 1},
        {effects, "Bubble Machine", {0.4, 0.3, 0.3}, 8,
            {{1, "- cylinder r0.01 h0.02 @ 0.12,0.31,0"}, {2, "- cylinder r0.01 h0.02 @ 0.06,0.31,0.103923"},
                {7, "- box 0.24x0.09x0.18 c0.02 @ 0,0.225,0"}}},
        {effects, "Fog Machine", {0.6, 0.3, 0.4}, 3, {{1, "- cylinder r0.04 h0.15 @ 0,0.15,0.275"}, {2, "- box 0.15x0.08x0.02 c0.01 @ 0.31,0.15,0"}}},
        {effects, "Haze Machine", {0.5, 0.25, 0.35}, 4, {{3, "- box 0.1x0.02x0.001 c0.001 @ 0,0.26,0.0875"}}},
        {effects, "Pyro Launcher", {0.3, 0.8, 0.3}, 3, {{1, "- box 0.08x0.08x0.001 c0.001 @ 0,0.4,0.151"}, {2, "- cylinder r0.2 h0.05 @ 0,0.025,0"}}},
        {effects, "Confetti Cannon", {0.2, 0.6, 0.2}, 4, {{1, "- torus 0.11/0.01 @ 0,0.18,0"}, {3, "- torus 0.11/0.01 @ 0,0.42,0"}}},
        {effects, "Wind Machine", {0.8, 0.8, 1.2}, 3, {{1, "- cylinder r0.32 h0.02 @ 0,0.4,0.61"}, {2, "- torus 0.32/0.01 @ 0,0.4,0.62"}}},
        {effects, "Windows", {0.8, 0.8, 1.2}, 3},
        {effects, "Snow Blower", {0.5, 0.5, 0.5}, 2, {{1, "- box 0.1x0.05x0.01 c0.005 @ 0.255,0.25,0"}}},
    };
    VirtualStudioManager manager;
    for (const auto& each : cases) {
        manager.addStagingEquipment(StagingAsset(QString::fromUtf8(each.name), each.category, each.size, {}, {}), {});
        const auto parts = addingGroupOf(addedLast(manager)).children();
        // Stopping here on a wrong count keeps the indexing below within the list.
        ASSERT_EQ(parts.size(), each.parts) << each.name;
        for (const auto& [index, line] : each.lines)
            EXPECT_EQ(nodeLine(parts[index]), QString::fromUtf8(line)) << each.name << " part " << index;
    }
}

TEST(StudioAddingTest, TrussesAreBuiltByTheirKeyFromChordsAndBraces)
{
    struct Case {
        const char* name;
        osg::Vec3d size;
        std::size_t parts;
    };
    // A 3.66 m straight truss has 4 chords and two braces at each of 7 stations: 4 + 2 * 7 = 18.
    // The 1.83 m and 1 m ones both come to 10. "Straight Truss Tower" gets 12, which fits the
    // straight pattern with four stations and not the support tower's 13. "Box Beam" has no key of
    // its own and gets as many parts as the straight truss of its size.
    const Case cases[] {{"12' Straight Truss", {3.66, 0.3, 0.3}, 18}, {"6' Straight Truss", {1.83, 0.3, 0.3}, 10},
        {"Short Straight Truss", {1, 0.3, 0.3}, 10}, {"Corner Truss (90°)", {0.3, 0.3, 0.3}, 16},
        {"T-Junction Truss", {0.3, 0.3, 0.3}, 9}, {"Lighting Truss (20')", {6.1, 0.4, 0.4}, 52},
        {"Ground Support Tower", {0.5, 6, 0.5}, 13}, {"Truss Base Plate", {1.2, 0.1, 1.2}, 6},
        {"Straight Truss Tower", {2, 0.3, 0.3}, 12}, {"Box Beam", {3.66, 0.3, 0.3}, 18}};
    VirtualStudioManager manager;
    for (const auto& each : cases) {
        manager.addStagingEquipment(StagingAsset(QString::fromUtf8(each.name), StagingCategory::trussing, each.size, {}, {}), {});
        const auto object = addedLast(manager);
        EXPECT_EQ(object->type.get(), StudioTool::staging);
        EXPECT_EQ(addingGroupOf(object).children().size(), each.parts) << each.name;
    }

    // The first object is the 12' truss. It is centred on its node, so its stations run from -3.66
    // / 2 = -1.83 to 1.83 in steps of 0.61.
    const auto truss = addingGroupOf(manager.studioObjects->front()).children();
    const double stations[] {-1.83, -1.22, -0.61, 0, 0.61, 1.22, 1.83};
    for (std::size_t i = 0; i < std::size(stations); ++i) {
        for (std::size_t brace = 0; brace < 2; ++brace) {
            // Children 0 to 3 are the chords, and the braces follow in pairs: station 0 has
            // children 4 and 5, station 6 has 16 and 17.
            const SceneNode& node = truss[4 + 2 * i + brace];
            EXPECT_NEAR(node.position().x(), stations[i], 1e-9);
            // A brace is the diagonal of the 0.3 by 0.3 cross-section: the root of 0.09 + 0.09,
            // about 0.424.
            EXPECT_NEAR(node.geometry()->shape().height, std::sqrt(0.18), 1e-6);
            // The cylinder's axis runs corner to corner: (0.15, 0.15) to (-0.15, -0.15), then (0.15, -0.15) to (-0.15, 0.15).
            const osg::Vec3d axis = osg::Matrixd::transform3x3(osg::Vec3d(0, 1, 0), node.localTransform());
            const osg::Vec3d corner = brace == 0 ? osg::Vec3d(0, -0.3, -0.3) : osg::Vec3d(0, -0.3, 0.3);
            // The product of two vectors is their dot product, so dividing by the corner's length
            // leaves the cosine of the angle between them. The absolute value is taken because a
            // cylinder may point either way along its diagonal; 1 means parallel.
            EXPECT_NEAR(std::abs(axis * corner) / corner.length(), 1, 1e-6);
        }
    }
    // Index 7 is the base plate's place in the case table, so a case inserted before it would move
    // this lookup to another truss.
    const auto plate = addingGroupOf(manager.studioObjects->at(7)).children();
    EXPECT_EQ(nodeLine(plate[1]), "- cylinder r0.05 h0.15 @ 0,0.075,0");
    // The ring sits on top of the 0.1 thick plate, 0.1 in from the corner: 1.2 / 2 - 0.1 = 0.5.
    EXPECT_EQ(nodeLine(plate[5]), "- torus 0.04/0.01 @ -0.5,0.1,-0.5");
}

TEST(StudioAddingTest, AddObjectPlacesTheFirstEntryOfTheKind)
{
    struct Case {
        StudioTool tool;
        std::size_t objects;
        std::size_t cameras;
        const char* name;
    };
    // A new manager already has one camera, hence the 1 in most rows. The camera tool adds to the
    // cameras and leaves the objects at 0. The select tool adds nothing, and its null name is
    // never read because neither branch below applies to it.
    const Case cases[] {{StudioTool::select, 0, 1, nullptr}, {StudioTool::ledWall, 1, 1, "Broadcast Main (16:9)"},
        {StudioTool::camera, 0, 2, "Main Camera"}, {StudioTool::setPiece, 1, 1, "Wide Backdrop (16:9)"},
        {StudioTool::light, 1, 1, "Key Light (Warm)"}, {StudioTool::staging, 1, 1, "12' Straight Truss"}};
    // Each case gets a fresh manager, so the counts are absolute and one kind cannot hide a
    // mistake in another.
    for (const auto& each : cases) {
        VirtualStudioManager manager;
        const auto selected = manager.selectedCamera.get();
        manager.addObject(each.tool, {1, 0, 1});
        ASSERT_EQ(manager.studioObjects->size(), each.objects) << studioToolName(each.tool).toStdString();
        ASSERT_EQ(manager.virtualCameras->size(), each.cameras);
        // Adding a camera must not switch the view to it: the camera selected before stays
        // selected.
        EXPECT_EQ(manager.selectedCamera.get(), selected);
        if (each.objects == 1) {
            EXPECT_EQ(manager.studioObjects->front()->name.get(), QString::fromUtf8(each.name));
        } else if (each.cameras == 2) {
            EXPECT_EQ(manager.virtualCameras->back()->name.get(), QString::fromUtf8(each.name));
        }
    }
}

TEST(StudioAddingTest, SelectionOperationsGoThroughEachObjectsFlag)
{
    VirtualStudioManager manager;
    for (const auto& piece : SetPieceAsset::predefinedPieces() | std::views::take(3))
        manager.addSetPiece(piece, {});
    // This is a copy of the list, so the indexes stay valid and the pointers keep their objects
    // alive after the deletion further down.
    const auto objects = manager.studioObjects.get();

    manager.selectObject(objects[1]);
    EXPECT_EQ(manager.getSelectedObjects(), (std::vector {objects[1]}));
    EXPECT_FALSE(objects[1]->highlightNode()->isHidden());
    // The new selection replaces the old one, so object 1 drops out. The objects are passed as 2,
    // 0 but come back as 0, 2.
    manager.selectObjects({objects[2], objects[0]});
    EXPECT_EQ(manager.getSelectedObjects(), (std::vector {objects[0], objects[2]})) << "in list order";
    manager.clearSelection();
    EXPECT_TRUE(manager.getSelectedObjects().empty());
    EXPECT_TRUE(objects[0]->highlightNode()->isHidden());

    manager.selectObject(objects[2]);
    // The outlines are rebuilt without touching the selection, so for a while the flag and the
    // visible outline disagree.
    manager.resetObjectHighlights();
    EXPECT_TRUE(objects[2]->isSelected.get());
    EXPECT_TRUE(objects[2]->highlightNode()->isHidden()) << "rebuilt outlines start hidden";
    const auto outlines = std::ranges::count_if(
        objects[2]->node.children(), [](const SceneNode& child) { return child.name().contains(QLatin1String("selection_outline")); });
    // A rebuilt outline has to take the place of the old one; a second outline left among the
    // children would make this 2.
    EXPECT_EQ(outlines, 1);

    objects[2]->isLocked = true;
    // Both are selected but only object 2 is locked, so a single deletion has to remove one and
    // report the other by name.
    manager.selectObjects({objects[0], objects[2]});
    QStringList refused;
    const auto subscription
        = manager.deletionRefused.connect([&](const QStringList& names, const auto*) { refused = names; });
    manager.deleteSelectedObjects();
    EXPECT_EQ(manager.studioObjects.get(), (std::vector {objects[1], objects[2]})) << "a locked one stays";
    EXPECT_EQ(refused, QStringList {objects[2]->name.get()});
    // Asking again must not wear the lock down: objects 1 and 2 are both still there.
    manager.deleteSelectedObjects();
    EXPECT_EQ(manager.studioObjects->size(), 2u);
}

TEST(StudioAddingTest, TheSelectionCheckSelectsTheFirstObjectForAWhile)
{
    VirtualStudioManager empty;
    // With no object to select, the call simply has to return.
    empty.testSelectionSystem();

    VirtualStudioManager manager;
    manager.addSetPiece(SetPieceAsset::predefinedPieces().front(), {});
    const auto object = manager.studioObjects->front();
    manager.testSelectionSystem();
    // This must be read before any events are processed, because the selection is taken back later
    // from the event loop.
    EXPECT_TRUE(object->isSelected.get());
    // Running the event loop is what lets the deselection happen. The 30 seconds are only an upper
    // limit, since the wait ends as soon as the flag drops.
    EXPECT_TRUE(test::spinUntil([&] { return !object->isSelected.get(); }, std::chrono::seconds(30)));
}
