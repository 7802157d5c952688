// Opens the studio workspace over a stage as a window of its own when "Open Studio Workspace…"
// asks, or raises the one already open. The window is destroyed when it is closed, and with the
// opener, whose owner holds the stage. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QObject>
#include <QPointer>

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

class StudioWorkspaceView;

class StudioWorkspaceOpener final : public QObject {
    Q_OBJECT
public:
    StudioWorkspaceOpener(studio::VirtualStudioManager& studioManager, QObject* owner);
    ~StudioWorkspaceOpener() override;

    StudioWorkspaceView* openWorkspace();
    StudioWorkspaceView* workspace() const;

private:
    studio::VirtualStudioManager& m_studioManager;
    QPointer<StudioWorkspaceView> m_workspace;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
