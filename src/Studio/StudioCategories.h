// The studio types and subcategories of the set-piece catalog and the categories of staging
// equipment. Each raw value is its display name.
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tessaroy::studio {

enum class StudioCategory { newsStudio, talkShow, podcast, concert };
inline constexpr std::array allStudioCategories {
    StudioCategory::newsStudio, StudioCategory::talkShow, StudioCategory::podcast, StudioCategory::concert};
QString studioCategoryName(StudioCategory category);
QString studioCategoryIcon(StudioCategory category); // an emoji
std::optional<StudioCategory> studioCategoryNamed(const QString& name);

enum class SetPieceSubcategory { ledWalls, furniture, lighting, props };
inline constexpr std::array allSetPieceSubcategories {SetPieceSubcategory::ledWalls, SetPieceSubcategory::furniture,
    SetPieceSubcategory::lighting, SetPieceSubcategory::props};
QString setPieceSubcategoryName(SetPieceSubcategory subcategory);
QString setPieceSubcategoryIcon(SetPieceSubcategory subcategory);
std::optional<SetPieceSubcategory> setPieceSubcategoryNamed(const QString& name);
// The same four for every studio type.
std::vector<SetPieceSubcategory> subcategoriesOf(StudioCategory category);

enum class StagingCategory { trussing, speakers, rigging, staging, effects };
inline constexpr std::array allStagingCategories {StagingCategory::trussing, StagingCategory::speakers,
    StagingCategory::rigging, StagingCategory::staging, StagingCategory::effects};
QString stagingCategoryName(StagingCategory category);
QString stagingCategoryIcon(StagingCategory category);
std::optional<StagingCategory> stagingCategoryNamed(const QString& name);

} // namespace tessaroy::studio
