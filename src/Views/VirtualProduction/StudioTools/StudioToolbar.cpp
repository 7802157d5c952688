/*
 * Builds a column of buttons that write to the host's published values and take their selected
 * look back from them. A click sets the tool or flips a flag, and the change signal then updates
 * the buttons or opens and closes the add menu, so changes made elsewhere show as well. Collapsing
 * is the toolbar's own state. layOut sizes the panel and decides, by whether the menu is open, if
 * the widget takes clicks everywhere or only on the panel.
 */
#include "Views/VirtualProduction/StudioTools/StudioToolbar.h"

#include "Views/VirtualProduction/StudioTools/StudioToolsStyle.h"
#include "Views/VirtualProduction/StudioTools/ToolbarButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// The column's panel takes every click on it, its empty lower part too, so none reaches the view beneath.
class ToolbarPanel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        StudioToolsStyle::paintPanel(painter, rect(),
            {.fillOpacity = 0.8, .outlineOpacity = 0.1, .cornerRadius = StudioToolbar::cornerRadius});
    }
    // A plain QWidget ignores presses, which would then travel on to its parent.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

// The clear area behind the add menu: a click on it closes the menu and does nothing else.
class ToolbarMenuBackdrop final : public QWidget {
public:
    ToolbarMenuBackdrop(std::function<void()> close, QWidget* parent)
        : QWidget(parent)
        , m_close(std::move(close))
    {
        setObjectName(QStringLiteral("addMenuBackdrop"));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        // Runs last, since closing the menu schedules this very widget for deletion.
        m_close();
    }

private:
    std::function<void()> m_close;
};

} // namespace

StudioToolbar::StudioToolbar(platform::Published<studio::StudioTool>& selectedTool, platform::Published<bool>& showingAddMenu,
    platform::Published<bool>& showingAssetDrawer, AddMenuView::OnAddObject onAddObject, QWidget* parent)
    : QWidget(parent)
    , m_selectedTool(selectedTool)
    , m_showingAddMenu(showingAddMenu)
    , m_showingAssetDrawer(showingAssetDrawer)
    , m_onAddObject(std::move(onAddObject))
    , m_panel(new ToolbarPanel(this))
{
    setObjectName(QStringLiteral("studioToolbar"));
    m_panel->setObjectName(QStringLiteral("studioToolbarPanel"));
    m_panel->setAccessibleName(tr("Studio Toolbar"));
    m_column = new QVBoxLayout(m_panel);
    m_column->setContentsMargins(0, 8, 0, 8);
    m_column->setSpacing(spacing);

    // Has to be the first button added: addButton tells the toggle from the items it folds by this
    // member still being null.
    m_foldToggle = addButton("chevron.up", {}, tr("Collapse Toolbar"), [this] { toggleCollapsed(); });
    const auto folded = [this](QWidget* item) {
        m_foldedItems.push_back(item);
        m_column->addWidget(item, 0, Qt::AlignHCenter);
    };
    // Makes an action that only writes the selection; the highlight comes back through
    // followSelectedTool.
    const auto tool = [this](studio::StudioTool which) { return [this, which] { m_selectedTool = which; }; };
    using studio::StudioTool;
    // A tooltip names a key only where the screen's keys do what the button does.
    folded(StudioToolsStyle::separator(Qt::Horizontal, toolbarWidth));
    m_toolButtons.push_back({addButton("cursorarrow", tr("Select (V)"), tr("Select"), tool(StudioTool::select)), StudioTool::select});
    folded(StudioToolsStyle::separator(Qt::Horizontal, toolbarWidth));
    // Not among the tool buttons, because its selected look follows the menu's flag and not the
    // chosen tool.
    m_addButton
        = addButton("plus", tr("Add"), tr("Add"), [this] { m_showingAddMenu = !m_showingAddMenu.get(); });
    m_toolButtons.push_back({addButton("tv", tr("LED Wall (L)"), tr("LED Wall"), tool(StudioTool::ledWall)), StudioTool::ledWall});
    m_toolButtons.push_back({addButton("video", tr("Camera (C)"), tr("Camera"), tool(StudioTool::camera)), StudioTool::camera});
    m_toolButtons.push_back(
        {addButton("lightbulb", tr("Light"), tr("Light"), tool(StudioTool::light)), StudioTool::light});
    m_toolButtons.push_back(
        {addButton("cube.box", tr("Set Piece"), tr("Set Piece"), tool(StudioTool::setPiece)),
            StudioTool::setPiece});
    folded(StudioToolsStyle::separator(Qt::Horizontal, toolbarWidth));
    m_drawerButton = addButton("plus.rectangle.on.folder", tr("Asset Drawer (D)"), tr("Asset Drawer"),
        [this] { m_showingAssetDrawer = !m_showingAssetDrawer.get(); });
    m_column->addStretch();

    m_subscriptions += selectedTool.didChange.connect(this, [this](studio::StudioTool) { followSelectedTool(); });
    m_subscriptions += showingAddMenu.didChange.connect(this, [this](bool) { followAddMenu(); });
    m_subscriptions += showingAssetDrawer.didChange.connect(this, [this](bool shown) { m_drawerButton->setSelected(shown); });
    // The subscriptions report later changes only, so the present values are applied once by hand,
    // after all the buttons exist.
    followSelectedTool();
    m_drawerButton->setSelected(showingAssetDrawer);
    followAddMenu();
}

ToolbarButton* StudioToolbar::addButton(const char* icon, const QString& tooltip, const QString& name, std::function<void()> action)
{
    auto* button = new ToolbarButton(QString::fromLatin1(icon), tooltip, name, std::move(action));
    // Everything added after the toggle joins the list that collapsing hides and layOut measures.
    if (m_foldToggle)
        m_foldedItems.push_back(button);
    m_column->addWidget(button, 0, Qt::AlignHCenter);
    return button;
}

void StudioToolbar::toggleCollapsed()
{
    m_isCollapsed = !m_isCollapsed;
    m_foldToggle->setIcon(QString::fromLatin1(m_isCollapsed ? "chevron.down" : "chevron.up"));
    m_foldToggle->setAccessibleName(m_isCollapsed ? tr("Expand Toolbar") : tr("Collapse Toolbar"));
    for (QWidget* item : m_foldedItems)
        item->setVisible(!m_isCollapsed);
    layOut();
}

void StudioToolbar::followSelectedTool()
{
    // A tool without a button (staging) leaves every button plain.
    for (const ToolButton& each : m_toolButtons)
        each.button->setSelected(each.tool == m_selectedTool.get());
}

void StudioToolbar::followAddMenu()
{
    const bool shown = m_showingAddMenu;
    m_addButton->setSelected(shown);
    // The layer's existence is the record of an open menu, so a repeated notice neither builds a
    // second one nor closes one twice.
    if (shown == (m_addMenuLayer != nullptr))
        return;
    if (!shown) {
        // Later: the menu may be closing from within its own click.
        m_addMenuLayer->hide();
        m_addMenuLayer->deleteLater();
        // Cleared at once, though deletion comes later: layOut then restores the panel's mask, and
        // a quick reopening builds a new layer.
        m_addMenuLayer = nullptr;
        m_addMenu = nullptr;
        layOut();
        return;
    }
    m_addMenuLayer = new ToolbarMenuBackdrop([this] { m_showingAddMenu = false; }, this);
    // A child of the layer, so it is hidden and deleted together with it.
    m_addMenu = new AddMenuView(m_selectedTool, m_showingAddMenu, m_onAddObject, m_addMenuLayer);
    m_addMenu->move(addMenuPlace);
    // Must lift the mask and size the layer, or whatever lies outside the panel would stay cut
    // off.
    layOut();
    m_addMenuLayer->show();
    // Puts the layer above the panel too, so a click on a toolbar button while the menu is open
    // lands on the backdrop.
    m_addMenuLayer->raise();
}

void StudioToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void StudioToolbar::layOut()
{
    // Half the layer less the top inset, as tall as the expanded items need at the least, folded or not.
    const QMargins margins = m_column->contentsMargins();
    int needed = margins.top() + margins.bottom() + m_foldToggle->minimumHeight();
    // One spacing goes with each item because the toggle, already counted, stands first. Only
    // explicitly set minimum heights count here; a widget without one adds zero.
    for (const QWidget* item : m_foldedItems)
        needed += spacing + item->minimumHeight();
    // In a layer 800 high the panel gets 400 less the inset, unless the items need more, in which
    // case it grows past the half.
    m_panel->setGeometry(inset, inset, toolbarWidth, std::max(height() / 2 - inset, needed));
    if (m_addMenuLayer) {
        // The open menu lies outside the narrow panel, so the whole widget has to be visible and
        // take clicks.
        m_addMenuLayer->setGeometry(rect());
        clearMask();
    } else {
        // Elsewhere clicks pass through to the view beneath.
        setMask(QRegion(m_panel->geometry()));
    }
}

} // namespace tessaroy::views
