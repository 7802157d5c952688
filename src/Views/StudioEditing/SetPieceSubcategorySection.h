// One subcategory of one studio category in the asset library: a header that opens and closes the
// section and counts its pieces, and while open a two-column grid of set-piece cards. The pieces
// are the catalog's for the category and subcategory whose names contain the search text (any
// case); an empty search keeps them all. Built anew by the library on each change of its state.
// Main thread only.
#pragma once

#include "Studio/StudioCategories.h"

#include "Platform/Time/Scheduler.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace tessaroy::studio {
struct SetPieceAsset;
class VirtualStudioManager;
} // namespace tessaroy::studio

namespace tessaroy::views {

class SetPieceSubcategorySection final : public QWidget {
    Q_OBJECT
public:
    SetPieceSubcategorySection(studio::SetPieceSubcategory subcategory, studio::StudioCategory category,
        bool isExpanded, const QString& searchText, std::function<void()> onToggle,
        studio::VirtualStudioManager& studioManager, platform::Scheduler& scheduler,
        QWidget* parent = nullptr);

    static std::vector<const studio::SetPieceAsset*> setPieces(
        studio::StudioCategory category, studio::SetPieceSubcategory subcategory, const QString& searchText);
};

} // namespace tessaroy::views
