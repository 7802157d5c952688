// The floating bar along the bottom of the workspace viewport: the number of studio objects, of
// selected ids (only while there are any) and the tool, and for a while after a delete the stage
// refused, how many locked objects it kept; two lines of usage hints that never
// change; the grid size with its snapping and the view mode. Main thread only; the manager and
// the state outlive it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QTimer>
#include <QWidget>

class QLabel;

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

class StudioWorkspaceState;

class WorkspaceStatusBar final : public QWidget {
    Q_OBJECT
public:
    WorkspaceStatusBar(studio::VirtualStudioManager& studioManager, StudioWorkspaceState& state, QWidget* parent = nullptr);

    // What the bar shows, left to right, for readers that have no screen.
    QStringList texts() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    studio::VirtualStudioManager& m_studioManager;
    StudioWorkspaceState& m_state;
    QLabel* m_objects;
    QLabel* m_selected;
    QLabel* m_tool;
    QLabel* m_gridSymbol;
    QLabel* m_grid;
    QLabel* m_view;
    QLabel* m_viewSymbol;
    QLabel* m_refusal;
    QTimer m_refusalTimer;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
