// The sidebar's "Quick Actions": "New Project" and "Browse Templates" raise the hub's flag for its
// new-project sheet, which holds the template gallery, and "Open Project..." the flag for its open
// panel. Never lowers a flag: the hub does when its sheet or panel closes. Owned by the hub
// screen; main thread only.
#pragma once

#include "Platform/Observe/Published.h"

#include <QWidget>

class QPushButton;

namespace tessaroy::views {

class QuickActionsSection final : public QWidget {
    Q_OBJECT
public:
    QuickActionsSection(platform::Published<bool>& showingNewProjectSheet,
        platform::Published<bool>& showingOpenPanel, QWidget* parent = nullptr);

private:
    QPushButton* addButton(const char* objectName, const QString& title, std::string_view symbol);
};

} // namespace tessaroy::views
