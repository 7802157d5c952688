// One recent project in the hub's list: a small thumbnail, the title and a detail line. A click
// opens the project; while the pointer is over the row it also offers "Duplicate" and the
// actions menu. It only reports choices through the hub's callbacks. Built by the list; main
// thread only.
#pragma once

#include "Views/Hub/ProjectCallbacks.h"

#include "Views/Hub/HoverCard.h"

class QPushButton;
class QToolButton;

namespace tessaroy::views {

class ProjectRow final : public HoverCard {
    Q_OBJECT
public:
    ProjectRow(project::RecentProject project, ProjectCallbacks callbacks, QWidget* parent = nullptr);

    const project::RecentProject& project() const { return m_project; }

protected:
    void hoverChanged(bool hovering) override;
    void clicked() override;

private:
    project::RecentProject m_project;
    ProjectCallbacks m_callbacks;
    QWidget* m_hoverControls = nullptr;
};

} // namespace tessaroy::views
