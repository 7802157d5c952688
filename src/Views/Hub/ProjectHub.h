// The start screen while signed in without an open project. For now the least of it: who is
// signed in and a "New Project" action; the recent projects, templates and quick actions come
// with the hub itself. Creating or opening goes through the project session, whose open
// project makes the application show the main window. Created anew each time it becomes the
// root; main thread only; the session objects outlive it.
#pragma once

#include <QWidget>

namespace tessaroy::account {
class AuthenticationManager;
}
namespace tessaroy::project {
class ProjectCoordinator;
}

namespace tessaroy::views {

class ProjectHub : public QWidget {
    Q_OBJECT
public:
    ProjectHub(account::AuthenticationManager& authManager, project::ProjectCoordinator& projectCoordinator,
        QWidget* parent = nullptr);
};

} // namespace tessaroy::views
