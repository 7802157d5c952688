// One recent project in the hub's list: a small thumbnail, the title and a detail line. A click
// opens the project; while the pointer is over the row it also offers "Duplicate" and the
// actions menu. It only reports choices through the hub's callbacks. Built by the list; main
// thread only.
#pragma once

#include "Views/Hub/ProjectCallbacks.h"

#include <QFrame>

class QPushButton;
class QToolButton;

namespace tessaroy::views {

class ProjectRow final : public QFrame {
    Q_OBJECT
public:
    ProjectRow(project::RecentProject project, ProjectCallbacks callbacks, QWidget* parent = nullptr);

    const project::RecentProject& project() const { return m_project; }
    bool isHovering() const { return m_isHovering; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setHovering(bool hovering);

    project::RecentProject m_project;
    ProjectCallbacks m_callbacks;
    bool m_isHovering = false;
    QWidget* m_hoverControls = nullptr;
};

} // namespace tessaroy::views
