// The top of the hub's detail column: the screen's title and the search field, sort menu and
// grid/list switch. It edits the hub's search text, sort order and view mode and keeps none of
// them itself. Owned by the hub screen; main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Views/Hub/ProjectHubModel.h"

#include <QWidget>

class QActionGroup;
class QButtonGroup;
class QLineEdit;

namespace tessaroy::views {

class ProjectHubHeader final : public QWidget {
    Q_OBJECT
public:
    ProjectHubHeader(platform::Published<QString>& searchText,
        platform::Published<ProjectHubModel::SortOption>& sortBy,
        platform::Published<ProjectHubModel::ViewMode>& viewMode, QWidget* parent = nullptr);

private:
    void showValues();

    platform::Published<QString>& m_searchText;
    platform::Published<ProjectHubModel::SortOption>& m_sortBy;
    platform::Published<ProjectHubModel::ViewMode>& m_viewMode;
    QLineEdit* m_searchField = nullptr;
    QActionGroup* m_sortActions = nullptr;
    QButtonGroup* m_viewModes = nullptr;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
