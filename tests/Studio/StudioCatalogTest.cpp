/*
 * Holds the built-in studio catalogs and the enumerations beside them to exact values. Entries are
 * reached by position, so the expected names and counts pin the order of each list as well as its
 * content. The tests then go from the lists to what is derived from them: filters by category,
 * cameras by studio type, icons, colours and a distance read off the focal length. They share no
 * fixture; what carries over between them is the catalogs' own static data.
 */
#include "Studio/StudioAssets.h"
#include "Studio/StudioTool.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace tessaroy::studio;

namespace {

// Reduces a catalog to its names in list order, so one comparison catches a missing, extra,
// renamed or moved entry and a failure prints both lists.
template<typename Asset>
QStringList catalogNames(const std::vector<Asset>& catalog)
{
    QStringList names;
    for (const auto& each : catalog)
        names << each.name;
    return names;
}

} // namespace

TEST(StudioCatalogTest, CatalogsHoldTheirEntriesInOrderWithExactNames)
{
    EXPECT_EQ(catalogNames(LEDWallAsset::predefinedWalls()),
        (QStringList {"Broadcast Main (16:9)", "Side Panel", "Lower Thirds Strip", "Curved Backdrop", "Portable Panel"}));
    EXPECT_EQ(catalogNames(CameraAsset::predefinedCameras()),
        (QStringList {"Main Camera", "Wide Shot", "Close Up", "Medium Shot", "Overhead"}));
    EXPECT_EQ(catalogNames(LightAsset::predefinedLights()),
        (QStringList {"Key Light (Warm)", "Key Light (Cool)", "Soft Fill Light", "Background Wash", "Color Accent",
            "Moving Head Light", "Stage Wash", "Ambient Room Light"}));
    // The size is asserted rather than expected because the next line indexes entry 22, and
    // reading past the end of a vector is undefined.
    ASSERT_EQ(SetPieceAsset::predefinedPieces().size(), 29u);
    EXPECT_EQ(SetPieceAsset::predefinedPieces()[22].name, "Massive Backdrop");
    ASSERT_EQ(StagingAsset::predefinedStaging().size(), 30u);

    const auto& staging = StagingAsset::predefinedStaging();
    // Inch marks, foot marks and the degree sign arrive as the characters themselves.
    EXPECT_EQ(staging[2].name.toUtf8(), QByteArray("Corner Truss (90\xC2\xB0)"));
    EXPECT_EQ(staging[8].name, QStringLiteral("Subwoofer (18\")"));
    EXPECT_EQ(staging[15].name, QStringLiteral("Shackle (3/8\")"));
    EXPECT_EQ(staging[18].name, QStringLiteral("Stage Deck (4'x8')"));
    EXPECT_EQ(staging[29].thumbnailImage, "bubble.left.and.bubble.right");

    // The first wall's 16 by 3840 shows that width and resolutionWidth are separate measures.
    const auto& wall = LEDWallAsset::predefinedWalls()[0];
    EXPECT_EQ(wall.width, 16);
    EXPECT_EQ(wall.resolutionWidth, 3840);
    EXPECT_FLOAT_EQ(wall.pixelPitch, 1.5f);
    EXPECT_EQ(LightAsset::predefinedLights()[4].beamAngle, 30.f);
    // A light without a beam angle holds an empty optional, not 0, so callers have to test for it
    // before reading.
    EXPECT_FALSE(LightAsset::predefinedLights()[0].beamAngle.has_value());
}

TEST(StudioCatalogTest, IdsStayWithinARunAndDescriptionsFollowTheKind)
{
    EXPECT_EQ(LEDWallAsset::predefinedWalls()[1].id, LEDWallAsset::predefinedWalls()[1].id);
    // The addresses are compared, not the contents: both calls must hand out the same vector,
    // which is what lets ids stay equal and references into the catalog stay valid.
    EXPECT_EQ(&SetPieceAsset::predefinedPieces(), &SetPieceAsset::predefinedPieces());
    for (const auto& each : SetPieceAsset::predefinedPieces())
        EXPECT_TRUE(each.description.isEmpty());
    for (const auto& each : CameraAsset::predefinedCameras()) {
        EXPECT_TRUE(each.description.isEmpty());
        EXPECT_EQ(each.type, "Broadcast");
        EXPECT_EQ(each.previewImage(), "video.fill");
    }
    for (const auto& each : StagingAsset::predefinedStaging())
        EXPECT_FALSE(each.description.isEmpty());
}

TEST(StudioCatalogTest, FiltersAndStudioTypesPickTheirEntries)
{
    EXPECT_EQ(catalogNames(SetPieceAsset::pieces(StudioCategory::newsStudio, SetPieceSubcategory::ledWalls)),
        (QStringList {"Wide Backdrop (16:9)", "Corner Display", "Lower Thirds Wall"}));
    // A combination with no entries gives an empty list in each category, not a fallback to the
    // whole catalog.
    for (auto category : allStudioCategories)
        EXPECT_TRUE(SetPieceAsset::pieces(category, SetPieceSubcategory::lighting).empty());
    EXPECT_EQ(catalogNames(StagingAsset::stagingAssets(StagingCategory::rigging)),
        (QStringList {"Chain Hoist (1 Ton)", "Rigging Point", "Shackle (3/8\")", "Span Set (6')", "Bridle Assembly"}));

    EXPECT_EQ(catalogNames(CameraAsset::forStudioType("News")),
        (QStringList {"Main News Camera", "Interview Camera", "Wide Establishing"}));
    // This studio type yields the same names as the predefined cameras, in the same order.
    EXPECT_EQ(catalogNames(CameraAsset::forStudioType("talk show")), catalogNames(CameraAsset::predefinedCameras()));
    EXPECT_EQ(CameraAsset::forStudioType("concert").size(), 5u);
    // Cameras for a studio type are made anew on each call, so their ids differ between two calls,
    // unlike those of the predefined lists. Keep the returned list if an id must be found again.
    EXPECT_NE(CameraAsset::forStudioType("podcast")[0].id, CameraAsset::forStudioType("podcast")[0].id);

    struct Distance {
        double focalLength;
        float metres;
    };
    // The pairs sit on both sides of each step: 34.9 gives 15 and 35 gives 8, then 84.9 gives 8
    // and 85 gives 4. A negative length and NaN land on the middle value of 8 rather than on the
    // 15 of short lenses.
    for (const Distance& each : {Distance {34.9, 15}, {35, 8}, {84.9, 8}, {85, 4}, {-1, 8}, {std::nan(""), 8}}) {
        CameraAsset camera("C", each.focalLength, 60);
        EXPECT_EQ(camera.recommendedDistance(), each.metres) << each.focalLength;
    }
}

TEST(StudioCatalogTest, IconsAndColoursFollowTheEntrysKind)
{
    const auto& pieces = SetPieceAsset::predefinedPieces();
    EXPECT_EQ(pieces[4].icon(), pieces[4].thumbnailImage);
    EXPECT_EQ(pieces[0].color(), pieces[1].color()) << "both LED walls";
    EXPECT_NE(pieces[3].color(), pieces[7].color()) << "furniture and props";
    EXPECT_EQ(LEDWallAsset::predefinedWalls()[0].icon(), "tv");
    EXPECT_EQ(StagingAsset::predefinedStaging()[0].icon(), "rectangle.grid.1x2");
}

TEST(StudioCatalogTest, EnumerationsNameTheirCasesAndParseOnlyExactNames)
{
    EXPECT_EQ(studioToolName(StudioTool::ledWall), "LED Wall");
    EXPECT_EQ(studioToolIcon(StudioTool::staging), "rectangle.stack");
    EXPECT_EQ(allStudioTools.size(), 6u);
    // Compared as code points because the first one lies above 0xFFFF and takes two QChars; toUcs4
    // joins them, so the icon counts as two entries, not three.
    EXPECT_EQ(studioCategoryIcon(StudioCategory::talkShow).toUcs4(), (QList<uint> {0x1F399, 0xFE0F}));
    EXPECT_EQ(studioCategoryNamed("Talk Show Studio"), StudioCategory::talkShow);
    // Parsing neither folds case nor trims: the lower-case name here and the trailing space below
    // both give an empty optional.
    EXPECT_FALSE(studioCategoryNamed("talk show studio").has_value());
    EXPECT_FALSE(studioCategoryNamed("News Studio ").has_value());
    EXPECT_EQ(setPieceSubcategoryNamed("LED Walls"), SetPieceSubcategory::ledWalls);
    EXPECT_EQ(stagingCategoryName(StagingCategory::effects), "Effects");
    EXPECT_EQ(ledWallContentTypeNamed("Camera Feed"), LEDWallContentType::cameraFeed);
    EXPECT_EQ(ledWallContentTypeIcon(LEDWallContentType::testPattern), "checkerboard.rectangle");
    EXPECT_EQ(subcategoriesOf(StudioCategory::concert).size(), 4u);
}
