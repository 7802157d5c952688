// The studio's tool column over the 3D view: a fold toggle, Select, Add (which opens the add menu
// beside the column), LED Wall, Camera, Light and Set Piece, and the asset drawer's button. The
// current tool, the add menu's flag and the drawer's flag are the host's; the column highlights
// what they hold and writes them from its buttons. While the add menu is shown, a click anywhere
// else on the layer only closes it. The column fills the layer it is given, takes clicks only on
// its panel (and everywhere while the menu is shown) and binds no keys. Main thread only; the
// host's flags outlive the column.
#pragma once

#include "Views/VirtualProduction/StudioTools/AddMenuView.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace tessaroy::views {

class ToolbarButton;

class StudioToolbar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int toolbarWidth = 52;
    static constexpr int spacing = 4;
    static constexpr int cornerRadius = 8;
    static constexpr int inset = 16;
    static constexpr QPoint addMenuPlace {toolbarWidth + 24, 120};

    StudioToolbar(platform::Published<studio::StudioTool>& selectedTool, platform::Published<bool>& showingAddMenu,
        platform::Published<bool>& showingAssetDrawer, AddMenuView::OnAddObject onAddObject, QWidget* parent = nullptr);

    bool isCollapsed() const { return m_isCollapsed; }
    QWidget* panel() const { return m_panel; }
    AddMenuView* addMenu() const { return m_addMenu; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct ToolButton {
        ToolbarButton* button;
        studio::StudioTool tool;
    };

    ToolbarButton* addButton(const char* icon, const QString& tooltip, const QString& name, std::function<void()> action);
    void toggleCollapsed();
    void followSelectedTool();
    void followAddMenu();
    void layOut();

    platform::Published<studio::StudioTool>& m_selectedTool;
    platform::Published<bool>& m_showingAddMenu;
    platform::Published<bool>& m_showingAssetDrawer;
    AddMenuView::OnAddObject m_onAddObject;
    bool m_isCollapsed = false;
    QWidget* m_panel;
    QVBoxLayout* m_column = nullptr;
    ToolbarButton* m_foldToggle = nullptr;
    ToolbarButton* m_addButton = nullptr;
    ToolbarButton* m_drawerButton = nullptr;
    std::vector<ToolButton> m_toolButtons;
    // Everything under the fold toggle, folded away together.
    std::vector<QWidget*> m_foldedItems;
    QPointer<QWidget> m_addMenuLayer;
    QPointer<AddMenuView> m_addMenu;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
