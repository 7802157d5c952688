// The "Asset Library": the built-in set pieces of one studio category at a time, chosen with a
// row of chips, grouped in collapsible subcategory sections, narrowed by a search of their names.
// The header button opens every section when none is open and closes them all otherwise; a chip
// opens all sections of its category. During a search only sections with a match are listed.
// Main thread only; the studio manager and the scheduler outlive it.
#pragma once

#include "Studio/StudioCategories.h"

#include "Platform/Time/Scheduler.h"

#include <QWidget>

#include <set>

class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

class SetPiecePanelView final : public QWidget {
    Q_OBJECT
public:
    explicit SetPiecePanelView(studio::VirtualStudioManager& studioManager,
        platform::Scheduler* scheduler = nullptr, QWidget* parent = nullptr);

    studio::StudioCategory selectedCategory() const { return m_selectedCategory; }
    const std::set<studio::SetPieceSubcategory>& expandedSubcategories() const { return m_expanded; }
    bool hasMatchingAssets(studio::SetPieceSubcategory subcategory) const;

private:
    void selectCategory(studio::StudioCategory category);
    void toggleAll();
    void toggle(studio::SetPieceSubcategory subcategory);
    void rebuild();

    studio::VirtualStudioManager& m_studioManager;
    platform::Scheduler& m_scheduler;
    studio::StudioCategory m_selectedCategory = studio::StudioCategory::newsStudio;
    std::set<studio::SetPieceSubcategory> m_expanded;
    QToolButton* m_expandAll;
    QLineEdit* m_search;
    QToolButton* m_clearSearch;
    std::vector<std::pair<studio::StudioCategory, QPushButton*>> m_chips;
    QWidget* m_sections;
    QVBoxLayout* m_sectionsLayout;
};

} // namespace tessaroy::views
