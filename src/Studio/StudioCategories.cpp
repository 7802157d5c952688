/*
 * Ties the studio, set-piece and staging enumerators to their display names and icons. Each enum
 * has one constexpr table, and its three functions hand that table to the shared lookups of
 * NamedCases.h, for name, icon and the way back from a name. A new enumerator needs a row here and
 * a place in the matching array of the header.
 */
#include "Studio/StudioCategories.h"

#include "Studio/NamedCases.h"

namespace tessaroy::studio {

namespace {

// Icons here are emoji, unlike the symbol names in the two tables below. The trailing U+FE0F is
// the variation selector that requests the emoji form of the character before it.
constexpr NamedCase<StudioCategory> studioCategoryTexts[] = {
    {StudioCategory::newsStudio, "News Studio", "📺"},
    {StudioCategory::talkShow, "Talk Show Studio", "\U0001F399\uFE0F"},
    {StudioCategory::podcast, "Podcast Studio", "🎧"},
    {StudioCategory::concert, "Concert Studio", "🎵"},
};

constexpr NamedCase<SetPieceSubcategory> subcategoryTexts[] = {
    {SetPieceSubcategory::ledWalls, "LED Walls", "display"},
    {SetPieceSubcategory::furniture, "Furniture", "chair"},
    {SetPieceSubcategory::lighting, "Lighting", "lightbulb"},
    {SetPieceSubcategory::props, "Props", "cube"},
};

constexpr NamedCase<StagingCategory> stagingCategoryTexts[] = {
    {StagingCategory::trussing, "Trussing", "rectangle.grid.2x2"},
    {StagingCategory::speakers, "Speakers", "speaker.3"},
    {StagingCategory::rigging, "Rigging", "link"},
    {StagingCategory::staging, "Staging", "rectangle.stack"},
    {StagingCategory::effects, "Effects", "cloud"},
};

} // namespace

QString studioCategoryName(StudioCategory category) { return caseName(studioCategoryTexts, category); }
QString studioCategoryIcon(StudioCategory category) { return caseIcon(studioCategoryTexts, category); }
// Searches the same table that supplies the display names, so editing a text there also changes
// which name is recognised.
std::optional<StudioCategory> studioCategoryNamed(const QString& name) { return caseNamed(studioCategoryTexts, name); }

QString setPieceSubcategoryName(SetPieceSubcategory subcategory) { return caseName(subcategoryTexts, subcategory); }
QString setPieceSubcategoryIcon(SetPieceSubcategory subcategory) { return caseIcon(subcategoryTexts, subcategory); }
std::optional<SetPieceSubcategory> setPieceSubcategoryNamed(const QString& name) { return caseNamed(subcategoryTexts, name); }

// The studio type is ignored. The list is a fresh copy in enumerator order and includes lighting,
// for which SetPieceAsset::pieces() finds nothing.
std::vector<SetPieceSubcategory> subcategoriesOf(StudioCategory)
{
    return {allSetPieceSubcategories.begin(), allSetPieceSubcategories.end()};
}

QString stagingCategoryName(StagingCategory category) { return caseName(stagingCategoryTexts, category); }
QString stagingCategoryIcon(StagingCategory category) { return caseIcon(stagingCategoryTexts, category); }
std::optional<StagingCategory> stagingCategoryNamed(const QString& name) { return caseNamed(stagingCategoryTexts, name); }

} // namespace tessaroy::studio
