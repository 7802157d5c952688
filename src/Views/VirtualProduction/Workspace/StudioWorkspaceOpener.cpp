/*
 * Keeps at most one workspace window per opener. The first call builds it and later calls bring
 * the same one forward; once it is destroyed the guarded pointer reads null, and the next call
 * builds another.
 */
#include "Views/VirtualProduction/Workspace/StudioWorkspaceOpener.h"

#include "Views/Shell/WindowGeometry.h"
#include "Views/VirtualProduction/Workspace/StudioWorkspaceView.h"

namespace tessaroy::views {

StudioWorkspaceOpener::StudioWorkspaceOpener(studio::VirtualStudioManager& studioManager, QWidget& owner)
    : QObject(&owner)
    , m_studioManager(studioManager)
    , m_owner(owner)
{
}

StudioWorkspaceView* StudioWorkspaceOpener::workspace() const
{
    return m_workspace;
}

StudioWorkspaceView* StudioWorkspaceOpener::openWorkspace()
{
    if (!m_workspace) {
        m_workspace = new StudioWorkspaceView(m_studioManager, &m_owner);
        // With a parent and no window flag the view would be embedded in the owner.
        m_workspace->setWindowFlag(Qt::Window);
        m_workspace->setAttribute(Qt::WA_DeleteOnClose);
        WindowGeometry::adopt(*m_workspace, QStringLiteral("studioWorkspace"), QSize(1440, 900));
    }
    m_workspace->show();
    m_workspace->raise();
    m_workspace->activateWindow();
    m_workspace->setFocus();
    return m_workspace;
}

} // namespace tessaroy::views
