// The strip across the top of the studio workspace: the template buttons (Ctrl+1 to Ctrl+4) with
// "Undo Template" (Ctrl+Z, shown only while a replaced set is kept), the
// transform modes, the view modes with grid snapping and the two side-column toggles, "Select
// All" with "Delete" and "Duplicate" (shown, and their shortcuts live, only while something is
// selected). It keeps no state: every control reads and writes the workspace's. Main thread only; the state
// outlives it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QPushButton;

namespace tessaroy::views {

class StudioWorkspaceState;

class WorkspaceToolbar final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString& templateName)> loadTemplate;
        std::function<void()> undoTemplate;
        std::function<void()> selectAll;
        std::function<void()> deleteSelected;
        std::function<void()> duplicateSelected;
    };
    static constexpr int stripHeight = 50;

    WorkspaceToolbar(StudioWorkspaceState& state, Actions actions, QWidget* parent = nullptr);

private:
    QWidget* makeTemplatesGroup();
    QWidget* makeTransformGroup();
    QWidget* makeViewGroup();
    QWidget* makeEditGroup();
    // A checkable button that shows `isOn` and runs `onClick`; clicking never unchecks it by itself.
    void follow(QAbstractButton* button, std::function<bool()> isOn, std::function<void()> onClick);

    StudioWorkspaceState& m_state;
    Actions m_actions;
    std::vector<std::function<void()>> m_refreshers;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
