// The studio workspace's left column: the set-piece library, 400 points high, over the scene
// outliner, whose sections share the workspace's selection and which scrolls when they do not
// fit. Main thread only; the manager and the state outlive it.
#pragma once

#include <QWidget>

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

class StudioWorkspaceState;

class WorkspaceSidebar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 280;
    static constexpr int libraryHeight = 400;

    WorkspaceSidebar(studio::VirtualStudioManager& studioManager, StudioWorkspaceState& state, QWidget* parent = nullptr);
};

} // namespace tessaroy::views
