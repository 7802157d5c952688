// The recent projects as a column of rows, 1 point apart, on one rounded backing. Lays out and
// passes on; holds nothing. Built by the project section; main thread only.
#pragma once

#include "Views/Hub/ProjectCallbacks.h"

#include <QFrame>
#include <QList>

namespace tessaroy::views {

class ProjectList final : public QFrame {
    Q_OBJECT
public:
    ProjectList(const QList<project::RecentProject>& projects, const ProjectCallbacks& callbacks,
        QWidget* parent = nullptr);
};

} // namespace tessaroy::views
