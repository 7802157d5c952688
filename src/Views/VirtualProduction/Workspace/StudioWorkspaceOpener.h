// Opens the studio workspace over a stage as a window of its own, or raises the one already open.
// The window is destroyed when it is closed. It is one of the owner's child widgets (a window of its
// own all the same), so it goes with them, before whatever the owner keeps the stage in. Main thread
// only.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

class StudioWorkspaceView;

class StudioWorkspaceOpener final : public QObject {
    Q_OBJECT
public:
    StudioWorkspaceOpener(studio::VirtualStudioManager& studioManager, QWidget& owner);

    StudioWorkspaceView* openWorkspace();
    StudioWorkspaceView* workspace() const;

private:
    studio::VirtualStudioManager& m_studioManager;
    QWidget& m_owner;
    QPointer<StudioWorkspaceView> m_workspace;
};

} // namespace tessaroy::views
