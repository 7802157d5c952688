// The "Studio Objects" panel: every entry of the five built-in catalogs (77 in all) as cards,
// narrowed by the category buttons "All", "LED Walls", "Cameras", "Lighting", "Set Pieces" and
// "Staging". A card adds its entry to the stage on a click and carries it to a 3D viewport on a
// drag. The grid has as many columns of 80 to 120 wide as fit. Main thread only; the studio
// manager and the scheduler outlive it.
#pragma once

#include "Platform/Time/Scheduler.h"

#include <QWidget>

#include <vector>

class QGridLayout;
class QPushButton;
class QScrollArea;

namespace tessaroy::studio {
class StudioAsset;
class VirtualStudioManager;
} // namespace tessaroy::studio

namespace tessaroy::views {

class ObjectCard;

class VisibleObjectBrowser final : public QWidget {
    Q_OBJECT
public:
    enum class ObjectCategory { all, ledWalls, cameras, lighting, setPieces, staging };

    static QString title(ObjectCategory category);
    static const char* icon(ObjectCategory category);
    static QColor color(ObjectCategory category);
    static std::vector<const studio::StudioAsset*> assetsForCategory(ObjectCategory category);

    // `scheduler` times the cards' press and drag looks; the event loop's when none is given.
    explicit VisibleObjectBrowser(studio::VirtualStudioManager& studioManager,
        platform::Scheduler* scheduler = nullptr, QWidget* parent = nullptr);

    ObjectCategory selectedCategory() const { return m_selectedCategory; }
    void setSelectedCategory(ObjectCategory category);
    QList<ObjectCard*> cards() const { return m_cards; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildCards();
    void layOutCards();
    void styleCategoryButtons();

    studio::VirtualStudioManager& m_studioManager;
    platform::Scheduler& m_scheduler;
    ObjectCategory m_selectedCategory = ObjectCategory::all;
    std::vector<std::pair<ObjectCategory, QPushButton*>> m_categoryButtons;
    QWidget* m_grid;
    QScrollArea* m_gridScroll;
    QGridLayout* m_gridLayout;
    QList<ObjectCard*> m_cards;
    int m_columns = 0;
};

} // namespace tessaroy::views
