#include "Views/VirtualProduction/Workspace/StudioWorkspaceOpener.h"

#include "Views/VirtualProduction/Workspace/StudioWorkspaceView.h"

#include "Views/StudioEditing/VirtualProductionCommands.h"

#include "Platform/Observe/NotificationCenter.h"

namespace tessaroy::views {

StudioWorkspaceOpener::StudioWorkspaceOpener(studio::VirtualStudioManager& studioManager, QObject* owner)
    : QObject(owner)
    , m_studioManager(studioManager)
{
    m_subscriptions += platform::NotificationCenter::shared().addObserver(
        VirtualProductionCommands::openStudioWorkspace, [this](const platform::Notification&) { openWorkspace(); });
}

StudioWorkspaceOpener::~StudioWorkspaceOpener()
{
    // The window must not outlive the stage it edits.
    delete m_workspace;
}

StudioWorkspaceView* StudioWorkspaceOpener::workspace() const
{
    return m_workspace;
}

StudioWorkspaceView* StudioWorkspaceOpener::openWorkspace()
{
    if (!m_workspace) {
        m_workspace = new StudioWorkspaceView(m_studioManager);
        m_workspace->setAttribute(Qt::WA_DeleteOnClose);
        m_workspace->resize(1440, 900);
    }
    m_workspace->show();
    m_workspace->raise();
    m_workspace->activateWindow();
    m_workspace->setFocus();
    return m_workspace;
}

} // namespace tessaroy::views
