// The asset drawer, docked to the bottom of the area its host gives it: a header with a handle
// and "Studio Objects" that folds and unfolds the drawer, and, unfolded, five category tabs over
// a sideways-scrolling grid of draggable asset cards in two rows. Whether it is unfolded is the
// host's flag; the chosen tab stays while folded. A card's drag carries the asset's id to a 3D
// viewport, which adds it; the drawer only notes which asset is being dragged. It takes clicks
// only on its panel. Folding and unfolding spring, whoever flips the flag. Main thread only;
// the host's flag outlives the drawer.
#pragma once

#include "Platform/Observe/Published.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QGridLayout;
class QPropertyAnimation;
class QLabel;

namespace tessaroy::studio {
class StudioAsset;
}

namespace tessaroy::views {

class CategoryTab;
class DraggableAssetCard;

class DraggableObjectMenu final : public QWidget {
    Q_OBJECT
public:
    enum class AssetCategory { ledWalls, cameras, lighting, setPieces, all };
    static constexpr std::array allCategories {AssetCategory::ledWalls, AssetCategory::cameras, AssetCategory::lighting,
        AssetCategory::setPieces, AssetCategory::all};
    static QString rawValue(AssetCategory category); // also the tab's text
    static QString icon(AssetCategory category);
    static QColor color(AssetCategory category);
    // Exactly a raw value.
    static std::optional<AssetCategory> categoryNamed(const QString& text);
    static std::vector<const studio::StudioAsset*> assetsForCategory(AssetCategory category);

    static constexpr int maxMenuHeight = 300;
    static constexpr int minMenuHeight = 60;

    explicit DraggableObjectMenu(platform::Published<bool>& isExpanded, QWidget* parent = nullptr);

    AssetCategory selectedCategory() const { return m_selectedCategory; }
    void setSelectedCategory(AssetCategory category);
    const studio::StudioAsset* draggedAsset() const { return m_draggedAsset; }
    const std::vector<DraggableAssetCard*>& cards() const { return m_cards; }
    QWidget* panel() const { return m_panel; }
    void toggle();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeTabs();
    QWidget* makeGrid();
    void followExpanded(bool animated);
    void rebuildCards();
    void layOut(bool animated);

    platform::Published<bool>& m_isExpanded;
    AssetCategory m_selectedCategory = AssetCategory::ledWalls;
    const studio::StudioAsset* m_draggedAsset = nullptr;
    QWidget* m_panel;
    QPointer<QPropertyAnimation> m_spring;
    QLabel* m_chevron = nullptr;
    std::vector<QWidget*> m_expandedSections;
    std::vector<std::pair<AssetCategory, CategoryTab*>> m_tabs;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    std::vector<DraggableAssetCard*> m_cards;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
