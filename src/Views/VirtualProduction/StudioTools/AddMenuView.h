// The add menu beside the studio's tool column: "Add" with "Cancel", a column of five categories
// and a grid of the chosen category's built-in assets. One click on a card makes the asset's kind
// the current tool, hands tool and asset to the add callback and closes the menu; "Cancel" only
// closes it. Every opening is a new menu, so it starts at "Studio Objects". The tool and the
// shown flag are the host's. Main thread only; the host's flags outlive the menu.
#pragma once

#include "Studio/StudioTool.h"

#include "Platform/Observe/Published.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QGridLayout;

namespace tessaroy::studio {
class StudioAsset;
}

namespace tessaroy::views {

class AddMenuAssetCard;
class AddMenuCategoryButton;

class AddMenuView final : public QWidget {
    Q_OBJECT
public:
    using OnAddObject = std::function<void(studio::StudioTool, const studio::StudioAsset&)>;

    enum class AddMenuCategory { studioObjects, ledWalls, cameras, lighting, setPieces };
    static constexpr std::array allCategories {AddMenuCategory::studioObjects, AddMenuCategory::ledWalls,
        AddMenuCategory::cameras, AddMenuCategory::lighting, AddMenuCategory::setPieces};
    static QString rawValue(AddMenuCategory category); // also the text shown
    static QString icon(AddMenuCategory category);
    // Exactly a raw value.
    static std::optional<AddMenuCategory> categoryNamed(const QString& text);
    static std::vector<const studio::StudioAsset*> assetsForCategory(AddMenuCategory category);
    // The tool an asset's kind makes current: select for a kind without a tool.
    static studio::StudioTool toolFor(const studio::StudioAsset& asset);

    static constexpr QSize panelSize {460, 320};

    AddMenuView(platform::Published<studio::StudioTool>& selectedTool, platform::Published<bool>& isPresented,
        OnAddObject onAddObject, QWidget* parent = nullptr);

    AddMenuCategory selectedCategory() const { return m_selectedCategory; }
    void setSelectedCategory(AddMenuCategory category);
    const studio::StudioAsset* hoveredAsset() const { return m_hoveredAsset; }
    const std::vector<AddMenuAssetCard*>& cards() const { return m_cards; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeCategoryColumn();
    void rebuildCards();
    void hover(const studio::StudioAsset& asset, bool entered);
    void handleAssetSelection(const studio::StudioAsset& asset);

    platform::Published<studio::StudioTool>& m_selectedTool;
    platform::Published<bool>& m_isPresented;
    OnAddObject m_onAddObject;
    AddMenuCategory m_selectedCategory = AddMenuCategory::studioObjects;
    const studio::StudioAsset* m_hoveredAsset = nullptr;
    std::vector<std::pair<AddMenuCategory, AddMenuCategoryButton*>> m_categoryButtons;
    QWidget* m_header = nullptr;
    QWidget* m_categoryColumn = nullptr;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    std::vector<AddMenuAssetCard*> m_cards;
};

} // namespace tessaroy::views
