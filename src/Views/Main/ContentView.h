// The main window's root while a project is open. For now the least of it: a top bar with the
// project's title, the update badge and the account button, the update banner below it, and an
// empty production area; the live layout comes with the main window itself. Created anew each
// time it becomes the root; main thread only; the session objects outlive it.
#pragma once

#include <QWidget>

namespace tessaroy::account {
class AuthenticationManager;
}
namespace tessaroy::project {
class ProjectCoordinator;
}

namespace tessaroy::views {

class AppUpdateService;

class ContentView : public QWidget {
    Q_OBJECT
public:
    ContentView(project::ProjectCoordinator& projectCoordinator, account::AuthenticationManager& authManager,
        AppUpdateService& updateService, QWidget* parent = nullptr);
};

} // namespace tessaroy::views
