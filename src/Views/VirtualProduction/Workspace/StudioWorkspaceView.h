// The full-window studio editor over a virtual stage: the library and outliner on the left, the
// toolbar over the viewport in the centre, the properties on the right. It holds the editing
// state its areas share and changes the stage only through its manager. A template over a set
// asks first and Ctrl+Z brings the set it replaced back. Ctrl+K shows or hides
// its command palette; the outliner's row menus act on its stage and its viewport's view. Nothing
// of it is stored: closing it leaves the stage as it is. Main thread
// only; the manager outlives it.
#pragma once

#include "Views/VirtualProduction/Workspace/StudioWorkspaceState.h"

#include "Platform/Observe/Published.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

class CommandPaletteView;
class OutlinerRequests;
class StudioTemplateLoader;
class Enhanced3DViewport;
class WorkspacePropertiesPanel;
class WorkspaceSidebar;
class WorkspaceToolbar;
class WorkspaceViewportArea;

class StudioWorkspaceView final : public QWidget {
    Q_OBJECT
public:
    explicit StudioWorkspaceView(studio::VirtualStudioManager& studioManager, QWidget* parent = nullptr);
    ~StudioWorkspaceView() override;

    StudioWorkspaceState& state() { return m_state; }
    WorkspaceSidebar* leftSidebar() const { return m_sidebar; }
    WorkspaceToolbar* topToolbar() const { return m_toolbar; }
    WorkspaceViewportArea* viewport3D() const { return m_viewportArea; }
    Enhanced3DViewport* viewport() const { return m_viewport; }
    WorkspacePropertiesPanel* rightPropertiesPanel() const { return m_propertiesPanel; }
    // Shown while the palette is open.
    CommandPaletteView* commandPalette() const;

    void deleteSelectedObjects();
    void selectAll();
    void duplicateSelected();
    // Over a set it asks first; see StudioTemplateLoader.
    void loadStudioTemplate(const QString& name);
    // The set the last template replaced comes back.
    void undoTemplate();
    void toggleCommandPalette();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placePalette();

    studio::VirtualStudioManager& m_studioManager;
    StudioWorkspaceState m_state;
    platform::Published<QString> m_paletteSearchText {QString()};
    WorkspaceSidebar* m_sidebar;
    WorkspaceToolbar* m_toolbar;
    Enhanced3DViewport* m_viewport;
    WorkspaceViewportArea* m_viewportArea;
    WorkspacePropertiesPanel* m_propertiesPanel;
    QPointer<CommandPaletteView> m_palette;
    std::unique_ptr<OutlinerRequests> m_outlinerRequests;
    std::unique_ptr<StudioTemplateLoader> m_templates;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
