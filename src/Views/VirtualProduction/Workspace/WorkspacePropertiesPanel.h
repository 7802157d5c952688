// The studio workspace's right column: a hint while nothing is selected; otherwise the inspector
// of the studio object named by the selection's first id (none when that id is a camera's or
// names nothing any more), then the count of selected ids and "Delete All". Main thread only; the
// manager and the state outlive it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

class ObjectPropertiesView;
class StudioWorkspaceState;

class WorkspacePropertiesPanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 300;

    WorkspacePropertiesPanel(studio::VirtualStudioManager& studioManager, StudioWorkspaceState& state,
        std::function<void()> deleteSelectedObjects, QWidget* parent = nullptr);

    ObjectPropertiesView* inspector() const { return m_inspector; }
    QPushButton* deleteAllButton() const { return m_deleteAll; }
    QString countText() const;

private:
    void refresh();

    studio::VirtualStudioManager& m_studioManager;
    StudioWorkspaceState& m_state;
    QWidget* m_emptyState;
    QWidget* m_selectionBlock;
    QLabel* m_count;
    QPushButton* m_deleteAll;
    QVBoxLayout* m_inspectorPlace;
    ObjectPropertiesView* m_inspector = nullptr;
    std::optional<QUuid> m_inspectedId;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
