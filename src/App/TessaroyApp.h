// The application: owns the session objects for the life of the process (the sign-in session,
// the project session, the update service and the main window), chooses the window's root from
// their state (sign-in screen, project hub or main window, each with its minimum size), shows a
// project that is slow to open at the window's foot (ProjectOpeningProgress), runs the update
// checks while the application is in front, keeps the funnel token in step with the sign-in, and
// is the one place every deep link ends, whichever road it came by (the command line or a later
// start's socket).
// Created by main() after the QApplication; main thread only.
#pragma once

#include "App/AppCommands.h"
#include "App/MainWindow.h"
#include "App/ScenePhase.h"
#include "Platform/Log/Logger.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Runtime/Task.h"
#include "Platform/Time/Scheduler.h"
#include "Production/RecordingServiceInterface.h"
#include "Views/Main/MainWindowFactory.h"
#include "Views/Shell/ToastNotification.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>

namespace tessaroy::account {
class AuthenticationManager;
struct TessaroyUser;
} // namespace tessaroy::account
namespace tessaroy::project {
class ProjectCoordinator;
}
namespace tessaroy::views {
class AppUpdateService;
class UnsavedChangesPrompt;
} // namespace tessaroy::views

namespace tessaroy::app {

class AppFunnelTelemetry;

class TessaroyApp : public QObject {
    Q_OBJECT
public:
    enum class Root { none, signIn, projectHub, content };
    static constexpr QSize projectHubMinimumSize {1000, 700};
    static constexpr QSize contentMinimumSize {1200, 680};

    struct Dependencies {
        std::unique_ptr<account::AuthenticationManager> authManager;
        std::unique_ptr<project::ProjectCoordinator> projectCoordinator;
        views::AppUpdateService* updateService = nullptr; // must outlive the application
        AppFunnelTelemetry* telemetry = nullptr; // must outlive the application
        platform::Scheduler* scheduler = nullptr; // times toasts; must outlive the application
        // What the main window is built with; empty: the application's devices and stand-ins.
        std::optional<views::MainWindowFactory> mainWindowFactory {};
        // Empty: a stand-in that refuses to record (shell tests); the application passes the recorder.
        std::unique_ptr<production::RecordingServiceInterface> recordingService {};
    };

    // The production session objects.
    TessaroyApp();
    explicit TessaroyApp(Dependencies dependencies);
    ~TessaroyApp() override;

    void showMainWindow();
    MainWindow* mainWindow() const { return m_mainWindow.get(); }
    Root root() const { return m_root; }
    AppCommands& commands() const { return *m_commands; }

    account::AuthenticationManager& authManager() const { return *m_authManager; }
    project::ProjectCoordinator& projectCoordinator() const { return *m_projectCoordinator; }
    views::AppUpdateService& updateService() const { return *m_updateService; }
    production::RecordingServiceInterface& recordingService() const { return *m_recordingService; }

    void handleDeepLink(const QUrl& url);
    // Links a later start handed over: that start asked to see the application, so the
    // window comes forward before the links are handled.
    void openForwardedLinks(const QList<QUrl>& urls);

    ScenePhase scenePhase() const { return m_scenePhase; }

    // Shown at the top of the main window: a failed save, whoever started it, or a project
    // opened without some of its media.
    platform::Published<std::optional<views::ToastNotification>> shellToast;

Q_SIGNALS:
    // On each change of the phase, not for the first value.
    void scenePhaseChanged(tessaroy::app::ScenePhase phase);
    void rootChanged(tessaroy::app::TessaroyApp::Root root);

private:
    QCoro::Task<void> start();
    void updateRoot();
    void followApplicationState(Qt::ApplicationState state);
    void followScenePhase(ScenePhase phase);
    // Renews the funnel token from the sign-in. A keyed run (the access token changed) ends a
    // keyed run still waiting.
    QCoro::Task<void> handleTokenChange(bool keyed);
    // Asks the user before a sign-in replaces the signed-in account.
    views::MainWindowFactory mainWindowFactory();
    bool confirmAccountSwitch(
        const std::optional<account::TessaroyUser>& signedIn, const account::TessaroyUser& incoming);
    // Closing the window with unsaved changes saves them first; when that fails the user is asked
    // whether to quit without them.
    bool allowQuit();
    QCoro::Task<void> saveBeforeQuitting();

    std::shared_ptr<bool> m_lifetime = std::make_shared<bool>(true);
    platform::Logger m_logger {"app.tessaroy", "App"};
    std::unique_ptr<account::AuthenticationManager> m_authManager;
    std::unique_ptr<project::ProjectCoordinator> m_projectCoordinator;
    views::AppUpdateService* m_updateService;
    AppFunnelTelemetry* m_telemetry;
    platform::Scheduler* m_scheduler;
    std::optional<views::MainWindowFactory> m_mainWindowFactory;
    std::unique_ptr<production::RecordingServiceInterface> m_recordingService;
    std::unique_ptr<MainWindow> m_mainWindow;
    AppCommands* m_commands;
    platform::SubscriptionBag m_subscriptions;
    ScenePhase m_scenePhase;
    Root m_root = Root::none;
    quint64 m_tokenKeyGeneration = 0;
    bool m_savingBeforeQuit = false;
    bool m_quitConfirmed = false;
    // Open while the user is asked whether to quit without the changes a save could not keep.
    QPointer<views::UnsavedChangesPrompt> m_quitPrompt;
};

} // namespace tessaroy::app
