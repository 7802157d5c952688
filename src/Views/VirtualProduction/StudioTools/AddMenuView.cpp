/*
 * Builds the add menu and turns a click on a card into a tool change and an add request. The
 * chosen category decides which catalog entries rebuildCards lays out in the grid. Each card
 * reports hover and taps back to the menu, which keeps the one highlighted asset and writes to the
 * host's two published values. Closing means setting the shown flag to false; the menu does not
 * hide or delete itself.
 */
#include "Views/VirtualProduction/StudioTools/AddMenuView.h"

#include "Views/VirtualProduction/StudioTools/CatalogLists.h"
#include "Views/VirtualProduction/StudioTools/AddMenuAssetCard.h"
#include "Views/VirtualProduction/StudioTools/AddMenuCategoryButton.h"
#include "Views/VirtualProduction/StudioTools/StudioToolsStyle.h"

#include "Studio/StudioAssets.h"

#include "Platform/Ui/FontRole.h"
#include "Views/Style/DarkScrollBar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

constexpr int addMenuColumnWidth = 140;
constexpr QSize addMenuAssetArea {320, 280};
// An upper limit for the set pieces only; the other catalogs are listed whole in their own
// categories.
constexpr int addMenuShownSetPieces = 12;
constexpr int addMenuGridColumns = 2; // 144-point cells in the 320-point area

} // namespace

// These texts are both the button labels and the keys that categoryNamed compares with, so
// rewording one also changes what the look-up accepts.
QString AddMenuView::rawValue(AddMenuCategory category)
{
    switch (category) {
    case AddMenuCategory::studioObjects:
        return QStringLiteral("Studio Objects");
    case AddMenuCategory::ledWalls:
        return QStringLiteral("LED Walls");
    case AddMenuCategory::cameras:
        return QStringLiteral("Cameras");
    case AddMenuCategory::lighting:
        return QStringLiteral("Lighting");
    case AddMenuCategory::setPieces:
        return QStringLiteral("Set Pieces");
    }
    // Reached only by a value outside the enumeration, since each named category returns above.
    return {};
}

QString AddMenuView::icon(AddMenuCategory category)
{
    switch (category) {
    case AddMenuCategory::studioObjects:
        return QStringLiteral("plus.app");
    case AddMenuCategory::ledWalls:
        return QStringLiteral("tv");
    case AddMenuCategory::cameras:
        return QStringLiteral("video");
    case AddMenuCategory::lighting:
        return QStringLiteral("lightbulb");
    case AddMenuCategory::setPieces:
        return QStringLiteral("cube.box");
    }
    return {};
}

std::optional<AddMenuView::AddMenuCategory> AddMenuView::categoryNamed(const QString& text)
{
    // The comparison is exact and case-sensitive: "LED Walls" finds its category, "led walls"
    // gives nullopt.
    return CatalogLists::named(allCategories, &rawValue, text);
}

// Collects pointers to the catalog entries, not copies. The cards and m_hoveredAsset keep using
// them after this returns, so the catalogs must stay in place and unchanged.
std::vector<const studio::StudioAsset*> AddMenuView::assetsForCategory(AddMenuCategory category)
{
    const auto& walls = studio::LEDWallAsset::predefinedWalls();
    const auto& cameras = studio::CameraAsset::predefinedCameras();
    const auto& lights = studio::LightAsset::predefinedLights();
    const auto& pieces = studio::SetPieceAsset::predefinedPieces();
    std::vector<const studio::StudioAsset*> assets;
    switch (category) {
    case AddMenuCategory::studioObjects:
        // The heads of the four catalogs, the very entries the other lists start with.
        CatalogLists::append(assets, walls, 1);
        CatalogLists::append(assets, cameras, 1);
        CatalogLists::append(assets, lights, 1);
        CatalogLists::append(assets, pieces, 1);
        break;
    case AddMenuCategory::ledWalls:
        CatalogLists::append(assets, walls, walls.size());
        break;
    case AddMenuCategory::cameras:
        CatalogLists::append(assets, cameras, cameras.size());
        break;
    case AddMenuCategory::lighting:
        CatalogLists::append(assets, lights, lights.size());
        break;
    case AddMenuCategory::setPieces:
        // A catalog of 20 pieces shows its first 12, one of 5 shows all 5.
        CatalogLists::append(assets, pieces, addMenuShownSetPieces);
        break;
    }
    return assets;
}

// Goes by the asset's dynamic type, and the first match wins. An asset class derived from one of
// these four gets its base's tool unless it is tested earlier.
studio::StudioTool AddMenuView::toolFor(const studio::StudioAsset& asset)
{
    using studio::StudioTool;
    if (dynamic_cast<const studio::LEDWallAsset*>(&asset))
        return StudioTool::ledWall;
    if (dynamic_cast<const studio::CameraAsset*>(&asset))
        return StudioTool::camera;
    if (dynamic_cast<const studio::LightAsset*>(&asset))
        return StudioTool::light;
    if (dynamic_cast<const studio::SetPieceAsset*>(&asset))
        return StudioTool::setPiece;
    return StudioTool::select;
}

// Keeps references to the two published values. The widgets are made first and filled at the end,
// because rebuildCards needs both the category buttons and the grid layout.
AddMenuView::AddMenuView(platform::Published<studio::StudioTool>& selectedTool, platform::Published<bool>& isPresented,
    OnAddObject onAddObject, QWidget* parent)
    : QWidget(parent)
    , m_selectedTool(selectedTool)
    , m_isPresented(isPresented)
    , m_onAddObject(std::move(onAddObject))
{
    setObjectName(QStringLiteral("addMenu"));
    setAccessibleName(tr("Add Menu"));
    setFixedSize(panelSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Kept as a member because paintEvent fills the background behind it from its geometry; the
    // same goes for the category column.
    m_header = makeHeader();
    column->addWidget(m_header);
    column->addWidget(StudioToolsStyle::separator(Qt::Horizontal));
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    m_categoryColumn = makeCategoryColumn();
    row->addWidget(m_categoryColumn);
    row->addWidget(StudioToolsStyle::separator(Qt::Vertical));
    auto* scroll = new QScrollArea;
    DarkScrollBar::applyTo(scroll);
    scroll->setObjectName(QStringLiteral("addMenuAssets"));
    // The panel is 320 high and this area 280, which leaves 40 for the header and the line below
    // it.
    scroll->setFixedSize(addMenuAssetArea);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: rgba(0, 0, 0, 0.8); }"));
    m_grid = new QWidget;
    m_gridLayout = new QGridLayout(m_grid);
    // Two margins of 12 and one gap of 8 leave 288 of the 320 points, hence two cells of 144
    // before any scroll bar takes width. A 110-point card fits in each.
    m_gridLayout->setContentsMargins(12, 12, 12, 12);
    m_gridLayout->setSpacing(8);
    m_gridLayout->setAlignment(Qt::AlignTop);
    // The grid already has its layout here, as QScrollArea expects, and the scroll area owns it
    // from now on.
    scroll->setWidget(m_grid);
    // Lets the grid widget follow the viewport's width and grow in height with its cards.
    scroll->setWidgetResizable(true);
    row->addWidget(scroll);
    column->addLayout(row, 1);
    rebuildCards();
}

QWidget* AddMenuView::makeHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 8, 12, 8);
    auto* title = new QLabel(tr("Add"));
    title->setFont(platform::font(platform::FontRole::headline));
    title->setStyleSheet(QStringLiteral("color: white;"));
    row->addWidget(title);
    row->addStretch();
    auto* cancel = new QPushButton(tr("Cancel"));
    cancel->setObjectName(QStringLiteral("addMenuCancelButton"));
    cancel->setAccessibleName(tr("Cancel"));
    cancel->setFont(platform::font(platform::FontRole::caption));
    cancel->setFlat(true);
    cancel->setStyleSheet(QStringLiteral("QPushButton { color: rgba(255, 255, 255, 0.7); }"));
    // No tool is set and no add callback runs on this path.
    connect(cancel, &QPushButton::clicked, this, [this] { m_isPresented = false; });
    row->addWidget(cancel);
    return header;
}

QWidget* AddMenuView::makeCategoryColumn()
{
    auto* column = new QWidget;
    column->setFixedWidth(addMenuColumnWidth);
    auto* buttons = new QVBoxLayout(column);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    for (AddMenuCategory category : allCategories) {
        // The category is captured by value, because the loop variable is gone by the time of a
        // click.
        auto* button = new AddMenuCategoryButton(rawValue(category), icon(category), [this, category] { setSelectedCategory(category); });
        m_categoryButtons.emplace_back(category, button);
        buttons->addWidget(button);
    }
    // Takes up the spare height, so the buttons stay packed at the top.
    buttons->addStretch();
    return column;
}

// Rebuilds the cards even when the category is already the selected one.
void AddMenuView::setSelectedCategory(AddMenuCategory category)
{
    // The hovered asset stays: only a card's pointer leaving clears it.
    m_selectedCategory = category;
    rebuildCards();
}

// Brings the button states and the grid in line with m_selectedCategory. It deletes the old cards
// at once, so it must not run from inside a card's own event handler; its callers are the
// constructor and setSelectedCategory.
void AddMenuView::rebuildCards()
{
    for (const auto& [category, button] : m_categoryButtons)
        button->setSelected(category == m_selectedCategory);
    // Deleting a card also takes it out of the grid layout, so the new cards can start again at
    // the first cell.
    for (AddMenuAssetCard* card : m_cards)
        delete card;
    m_cards.clear();
    int index = 0;
    for (const studio::StudioAsset* asset : assetsForCategory(m_selectedCategory)) {
        auto* card = new AddMenuAssetCard(
            *asset, [this, asset](bool entered) { hover(*asset, entered); }, [this, asset] { handleAssetSelection(*asset); }, m_grid);
        // Compared by ID, so a new card for the asset still marked as hovered starts out
        // highlighted. The first LED wall, for example, is listed under both Studio Objects and
        // LED Walls.
        card->setHovered(m_hoveredAsset && m_hoveredAsset->assetID() == asset->assetID());
        // Fills row by row: index 3 goes to row 1, column 1.
        m_gridLayout->addWidget(card, index / addMenuGridColumns, index % addMenuGridColumns, Qt::AlignHCenter | Qt::AlignTop);
        m_cards.push_back(card);
        ++index;
    }
}

// Called from a card's enter and leave events. It updates the cards in place and does not rebuild
// them, so the card whose event is running stays alive.
void AddMenuView::hover(const studio::StudioAsset& asset, bool entered)
{
    // A leave clears the highlight whichever card it belonged to.
    m_hoveredAsset = entered ? &asset : nullptr;
    for (AddMenuAssetCard* card : m_cards)
        card->setHovered(m_hoveredAsset && m_hoveredAsset->assetID() == card->asset().assetID());
}

// The order matters: the tool is set first, so the add callback already finds it current, and the
// flag is cleared last, so the callback runs before the host is told to close the menu. Nothing
// here uses the menu after that write.
void AddMenuView::handleAssetSelection(const studio::StudioAsset& asset)
{
    const studio::StudioTool tool = toolFor(asset);
    m_selectedTool = tool;
    // Must not be empty, as it is called without a check.
    m_onAddObject(tool, asset);
    m_isPresented = false;
}

void AddMenuView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    StudioToolsStyle::paintPanel(painter, rect(), {.fillOpacity = 0.95, .outlineOpacity = 0.2, .cornerRadius = 10});
    // Keeps the two fills below one point inside the panel, clear of its outline.
    painter.setClipRect(rect().adjusted(1, 1, -1, -1));
    // Header and column are direct children of the menu, so their geometry is already in the
    // coordinates painted here. They draw their labels and buttons on top afterwards.
    painter.fillRect(m_header->geometry(), QColor::fromRgbF(0, 0, 0, 0.9f));
    painter.fillRect(m_categoryColumn->geometry(), QColor::fromRgbF(0, 0, 0, 0.6f));
}

} // namespace tessaroy::views
