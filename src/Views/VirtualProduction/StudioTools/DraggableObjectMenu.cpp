/*
 * Runs an asset drawer whose folded state lives in the host's flag. The handle and title row only
 * flip that flag; its change signal leads to followExpanded, which shows or hides the tabs and
 * grid, swaps the chevron and has layOut move the panel and cut the click mask. A tab click takes
 * the other path, through setSelectedCategory to rebuildCards, which replaces the cards with those
 * of the chosen category. The cards' drag callbacks set and clear the noted asset. The header,
 * tabs and grid must be built before the first rebuildCards and followExpanded, which use the
 * widgets they store.
 */
#include "Views/VirtualProduction/StudioTools/DraggableObjectMenu.h"

#include "Views/VirtualProduction/StudioTools/CatalogLists.h"
#include "Views/VirtualProduction/StudioTools/CategoryTab.h"
#include "Views/VirtualProduction/StudioTools/DraggableAssetCard.h"
#include "Views/VirtualProduction/StudioTools/StudioToolsStyle.h"

#include "Views/Controls/ViewMotion.h"
#include "Views/Style/TahoeAnimations.h"
#include "Views/Style/TahoeDesign.h"

#include "Studio/StudioAssets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// Bounds the set pieces alone; the other catalogues are appended with their own full size as the
// count.
constexpr int drawerShownSetPieces = 20;
// Two cards of 90, the 8 between them and the 12 margins above and below make the grid 212 high,
// which has to fit in the 300 of the unfolded panel beside the header and tabs.
constexpr int drawerGridRows = 2;
// Added to the mask above the unfolded height while the spring runs; a panel overshooting further
// than this would be cut off at the top.
constexpr int drawerSpringRoom = 40;

// The drawer's panel: black over the material, rounded and faintly outlined.
class DrawerPanel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        StudioToolsStyle::paintPanel(painter, rect(), {.fillOpacity = 0.9, .outlineOpacity = 0.2, .cornerRadius = 12});
    }
};

// A click target of the header: the handle bar, or the whole title row with its gap.
class DrawerToggleButton final : public QAbstractButton {
public:
    DrawerToggleButton(bool handle, const QString& name)
        : m_handle(handle)
    {
        setAccessibleName(name);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The title row is drawn by the labels laid out on it. The override is still needed, as
        // QAbstractButton leaves paintEvent pure virtual.
        if (!m_handle)
            return;
        QPainter painter(this);
        StudioToolsStyle::paintRoundedBox(painter, QRectF(rect()), 2, QColor::fromRgbF(1, 1, 1, 0.4f), Qt::transparent);
    }

private:
    bool m_handle;
};

QLabel* drawerSymbol(const char* name, int side, const QColor& color)
{
    auto* label = new QLabel;
    label->setPixmap(StudioToolsStyle::symbol(QString::fromLatin1(name), side, color));
    return label;
}

} // namespace

// The text is a key as well as a label: categoryNamed compares against it, so rewording one also
// changes which name finds the category.
QString DraggableObjectMenu::rawValue(AssetCategory category)
{
    switch (category) {
    case AssetCategory::ledWalls:
        return QStringLiteral("LED Walls");
    case AssetCategory::cameras:
        return QStringLiteral("Cameras");
    case AssetCategory::lighting:
        return QStringLiteral("Lighting");
    case AssetCategory::setPieces:
        return QStringLiteral("Set Pieces");
    case AssetCategory::all:
        return QStringLiteral("All Objects");
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new category is left out of the switch.
    return {};
}

QString DraggableObjectMenu::icon(AssetCategory category)
{
    switch (category) {
    case AssetCategory::ledWalls:
        return QStringLiteral("tv");
    case AssetCategory::cameras:
        return QStringLiteral("video");
    case AssetCategory::lighting:
        return QStringLiteral("lightbulb");
    case AssetCategory::setPieces:
        return QStringLiteral("cube.box");
    case AssetCategory::all:
        return QStringLiteral("rectangle.3.group");
    }
    return {};
}

QColor DraggableObjectMenu::color(AssetCategory category)
{
    using Colors = TahoeDesign::SystemColors;
    switch (category) {
    case AssetCategory::ledWalls:
        return Colors::blue;
    case AssetCategory::cameras:
        return Colors::orange;
    case AssetCategory::lighting:
        return Colors::yellow;
    case AssetCategory::setPieces:
        return Colors::green;
    case AssetCategory::all:
        return {175, 82, 222};
    }
    return {};
}

// Looks up through rawValue itself, so the names accepted here cannot drift from the texts on the
// tabs.
std::optional<DraggableObjectMenu::AssetCategory> DraggableObjectMenu::categoryNamed(const QString& text)
{
    return CatalogLists::named(allCategories, &rawValue, text);
}

std::vector<const studio::StudioAsset*> DraggableObjectMenu::assetsForCategory(AssetCategory category)
{
    // Held by reference because the result points at the catalogue's own entries; pointers into a
    // local copy would dangle after the return.
    const auto& walls = studio::LEDWallAsset::predefinedWalls();
    const auto& cameras = studio::CameraAsset::predefinedCameras();
    const auto& lights = studio::LightAsset::predefinedLights();
    const auto& pieces = studio::SetPieceAsset::predefinedPieces();
    // With this set every test below passes, so the result runs walls, cameras, lights, set
    // pieces, and the bound on set pieces applies there too.
    const bool all = category == AssetCategory::all;
    std::vector<const studio::StudioAsset*> assets;
    if (all || category == AssetCategory::ledWalls)
        CatalogLists::append(assets, walls, walls.size());
    if (all || category == AssetCategory::cameras)
        CatalogLists::append(assets, cameras, cameras.size());
    if (all || category == AssetCategory::lighting)
        CatalogLists::append(assets, lights, lights.size());
    if (all || category == AssetCategory::setPieces)
        CatalogLists::append(assets, pieces, drawerShownSetPieces);
    return assets;
}

// The layout belongs to the panel and not to the drawer, since layOut places the panel by hand
// inside the drawer's area.
DraggableObjectMenu::DraggableObjectMenu(platform::Published<bool>& isExpanded, QWidget* parent)
    : QWidget(parent)
    , m_isExpanded(isExpanded)
    , m_panel(new DrawerPanel(this))
{
    setObjectName(QStringLiteral("assetDrawer"));
    m_panel->setObjectName(QStringLiteral("assetDrawerPanel"));
    m_panel->setAccessibleName(tr("Asset Drawer"));
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Centred in the panel's height: the folded header has room to spare.
    column->addStretch();
    column->addWidget(makeHeader());
    // The order in the braces is the order on screen, and this same list is what folding hides.
    m_expandedSections = {makeTabs(), StudioToolsStyle::separator(Qt::Horizontal), makeGrid()};
    for (QWidget* section : m_expandedSections)
        column->addWidget(section);
    column->addStretch();
    // Flips after construction animate, while the direct call below puts the panel in its first
    // place without a spring.
    m_subscriptions += isExpanded.didChange.connect(this, [this](bool) { followExpanded(true); });
    rebuildCards();
    followExpanded(false);
}

QWidget* DraggableObjectMenu::makeHeader()
{
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    auto* handle = new DrawerToggleButton(true, tr("Asset Drawer Handle"));
    handle->setObjectName(QStringLiteral("assetDrawerHandle"));
    handle->setFixedSize(40, 4);
    connect(handle, &QAbstractButton::clicked, this, &DraggableObjectMenu::toggle);
    column->addWidget(handle, 0, Qt::AlignHCenter);
    // A bare QAbstractButton has no size hint of its own; the row layout set on it gives it one.
    // Plain labels ignore mouse presses, so a click on the icon or title still reaches the button.
    auto* titleRow = new DrawerToggleButton(false, tr("Studio Objects Drawer"));
    titleRow->setObjectName(QStringLiteral("assetDrawerTitleRow"));
    connect(titleRow, &QAbstractButton::clicked, this, &DraggableObjectMenu::toggle);
    auto* row = new QHBoxLayout(titleRow);
    row->setContentsMargins(16, 0, 16, 0);
    row->addWidget(drawerSymbol("plus.rectangle.on.folder", 16, Qt::white));
    auto* title = new QLabel(tr("Studio Objects"));
    title->setFont(StudioToolsStyle::systemFont(16, QFont::DemiBold));
    title->setStyleSheet(QStringLiteral("color: white;"));
    row->addWidget(title);
    row->addStretch();
    // Left empty here; followExpanded gives it its first picture at the end of the constructor.
    m_chevron = new QLabel;
    m_chevron->setObjectName(QStringLiteral("assetDrawerChevron"));
    row->addWidget(m_chevron);
    column->addWidget(titleRow);
    return header;
}

QWidget* DraggableObjectMenu::makeTabs()
{
    auto* tabs = new QWidget;
    auto* row = new QHBoxLayout(tabs);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(4);
    for (AssetCategory category : allCategories) {
        // The category is captured by value, as the loop variable is gone by the time the tab is
        // clicked.
        auto* tab = new CategoryTab(rawValue(category), icon(category), color(category), [this, category] { setSelectedCategory(category); });
        m_tabs.emplace_back(category, tab);
        row->addWidget(tab);
    }
    row->addStretch();
    return tabs;
}

QWidget* DraggableObjectMenu::makeGrid()
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("assetDrawerGrid"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // QScrollArea::setWidget switches on the grid's own background fill, which would cover the
    // panel's black. The second selector reaches the grid widget inside the viewport.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_grid = new QWidget;
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(16, 12, 16, 12);
    m_gridLayout->setHorizontalSpacing(12);
    m_gridLayout->setVerticalSpacing(8);
    m_gridLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidget(m_grid);
    // Lets the grid follow its layout as cards come and go; otherwise it would keep the size it
    // had here, still empty.
    scroll->setWidgetResizable(true);
    return scroll;
}

// Changes nothing on screen by itself, so a click and a flip by the host go the same way through
// the subscription.
void DraggableObjectMenu::toggle() { m_isExpanded = !m_isExpanded.get(); }

void DraggableObjectMenu::setSelectedCategory(AssetCategory category)
{
    // The dragged asset stays: only a card's drag end clears it.
    m_selectedCategory = category;
    rebuildCards();
}

// Also runs when the selected tab is clicked again, and then builds the same cards anew.
void DraggableObjectMenu::rebuildCards()
{
    for (const auto& [category, tab] : m_tabs)
        tab->setSelected(category == m_selectedCategory);
    // A deleted widget leaves its layout by itself, so only the list of pointers needs clearing,
    // before the new cards are added.
    for (DraggableAssetCard* card : m_cards)
        delete card;
    m_cards.clear();
    // Cards fill by column: index 0 lands in row 0, column 0, index 1 in row 1, column 0, and
    // index 5 in row 1, column 2.
    int index = 0;
    for (const studio::StudioAsset* asset : assetsForCategory(m_selectedCategory)) {
        auto* card = new DraggableAssetCard(
            *asset, [this, asset] { m_draggedAsset = asset; }, [this] { m_draggedAsset = nullptr; }, m_grid);
        // Down the first column, then on to the next.
        m_gridLayout->addWidget(card, index % drawerGridRows, index / drawerGridRows);
        m_cards.push_back(card);
        ++index;
    }
}

// Reads the flag afresh rather than taking the signal's value, so the constructor can call it too.
// The sections appear or vanish at once; only the panel's geometry is animated.
void DraggableObjectMenu::followExpanded(bool animated)
{
    const bool expanded = m_isExpanded;
    for (QWidget* section : m_expandedSections)
        section->setVisible(expanded);
    m_chevron->setPixmap(StudioToolsStyle::symbol(
        QString::fromLatin1(expanded ? "chevron.down" : "chevron.up"), 12, QColor::fromRgbF(1, 1, 1, 0.6f), devicePixelRatioF()));
    // Keeps the symbol's name readable on the label, since a pixmap does not tell which symbol it
    // shows.
    m_chevron->setProperty("symbolName", QString::fromLatin1(expanded ? "chevron.down" : "chevron.up"));
    layOut(animated);
}

void DraggableObjectMenu::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The panel is pinned to the bottom edge, so a resize moves it directly and ends a running
    // spring.
    layOut(false);
}

void DraggableObjectMenu::layOut(bool animated)
{
    const int height = m_isExpanded ? maxMenuHeight : minMenuHeight;
    // In a drawer 500 high the unfolded panel starts at 200 and is 300 high; folded it starts at
    // 440 and is 60 high. The local height hides the widget's method, hence the explicit this.
    const QRect panel(0, this->height() - height, width(), height);
    if (!animated) {
        // A spring still running would end where the panel stood before.
        if (m_spring)
            m_spring->stop();
        m_panel->setGeometry(panel);
        // Above the panel clicks pass through to what lies beneath.
        setMask(QRegion(panel));
        return;
    }
    // Room for the spring's overshoot; at its end the panel takes the place the drawer has then.
    setMask(QRegion(0, this->height() - maxMenuHeight - drawerSpringRoom, width(), maxMenuHeight + drawerSpringRoom));
    // The closing call measures the drawer again and narrows the mask to the panel. Without it the
    // wide strip would stay and keep taking clicks above a folded drawer.
    m_spring = ViewMotion::animate(m_panel, "geometry", panel, TahoeAnimations::spring, [this] { layOut(false); });
}

} // namespace tessaroy::views
