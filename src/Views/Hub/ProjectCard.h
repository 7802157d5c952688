// One recent project in the hub's grid: thumbnail, title, when it was last opened and, when the
// entry carries them, its frame size, frame rate and duration. A click opens the project; while
// the pointer is over the card it lifts and shows the actions menu. It only reports choices
// through the hub's callbacks. Built by the grid; main thread only.
#pragma once

#include "Views/Hub/ProjectCallbacks.h"

#include "Views/Hub/HoverCard.h"

class QToolButton;

namespace tessaroy::views {

class ProjectCard final : public HoverCard {
    Q_OBJECT
public:
    ProjectCard(project::RecentProject project, ProjectCallbacks callbacks, QWidget* parent = nullptr);

    const project::RecentProject& project() const { return m_project; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void hoverChanged(bool hovering) override;
    void clicked() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    project::RecentProject m_project;
    ProjectCallbacks m_callbacks;
    QWidget* m_thumbnail = nullptr;
    QToolButton* m_actionsButton = nullptr;
};

} // namespace tessaroy::views
