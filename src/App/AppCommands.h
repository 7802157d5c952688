// The application's menu bar: the project commands, the project hub and Quit in the File menu,
// Start/Stop Recording in the Recording menu, the studio commands in the Virtual Studio menu (with a
// project open: they act on its stage), the account window and sign-out in the Account menu
// and the update check and the camera diagnostics in the Help menu. Each item
// is present only in the sign-in and project states where it applies; only the recording item is shown
// disabled, with its reason, while it cannot record. An action starts the session object's operation and does
// not wait for it. A failed save is shown as a toast; when closing the project could not save it, the user is
// asked whether to close anyway, and while a recording runs, whether to stop it first. Collecting the
// project's linked media shows its progress, then a toast, or the files that stayed linked and why. Owned by
// TessaroyApp; main thread only.
#pragma once

#include "Media/MediaManager.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/Subscription.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Production/RecordingServiceInterface.h"
#include "Views/Shell/ToastNotification.h"

#include <QObject>
#include <QPointer>

#include <expected>
#include <optional>

class QAction;
class QMainWindow;
class QMenu;

namespace tessaroy::account {
class AuthenticationManager;
}
namespace tessaroy::project {
class ProjectCoordinator;
}
namespace tessaroy::views {
class AppUpdateService;
}

namespace tessaroy::app {

class AppCommands : public QObject {
    Q_OBJECT
public:
    struct Targets {
        account::AuthenticationManager& authManager;
        project::ProjectCoordinator& projectCoordinator;
        views::AppUpdateService& updateService;
        production::RecordingServiceInterface& recordingService;
        // False while the application has no recorder: the recording item then only says so.
        bool recorderBuilt;
        // Where a failed save is reported.
        platform::Published<std::optional<views::ToastNotification>>& toast;
    };

    AppCommands(QMainWindow& window, Targets targets);

    // Shows the items that apply now.
    void update();

    QMenu* fileMenu() const { return m_fileMenu; }
    QMenu* recordingMenu() const { return m_recordingMenu; }
    QMenu* virtualStudioMenu() const { return m_virtualStudioMenu; }
    QMenu* accountMenu() const { return m_accountMenu; }
    QMenu* helpMenu() const { return m_helpMenu; }
    // The item of that title, present or not.
    QAction* action(const QString& title) const;

    // The Open Project panel, which takes only a project bundle; the project session opens it.
    void showOpenProjectDialog();
    void saveCurrentProject();
    // Copies the open project's linked media into it.
    void collectLinkedMedia();

private:
    QMenu* addMenu(const QString& title, const QString& name);
    QAction* addItem(
        QMenu* menu, const QString& title, const QKeySequence& shortcut, std::function<void()> run);
    // Asks first while a recording runs; then stops it, says where its file went, and closes.
    void closeCurrentProject();
    void stopRecordingThenClose();
    void closeProject();
    void updateRecordItem();
    void openStudioWorkspace();
    void showCollected(const std::expected<media::MediaManager::CollectResult, media::MediaError>& collected);

    QMainWindow& m_window;
    Targets m_targets;
    QMenu* m_fileMenu;
    QMenu* m_recordingMenu;
    QMenu* m_virtualStudioMenu;
    QMenu* m_accountMenu;
    QMenu* m_helpMenu;
    QAction* m_record;
    QList<QAction*> m_signedIn;
    QList<QAction*> m_projectOpen;
    platform::SubscriptionBag m_subscriptions;
    platform::Subscription m_recordingStop;
};

} // namespace tessaroy::app
