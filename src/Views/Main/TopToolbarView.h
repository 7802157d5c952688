// The row across the top of the main window: the project (its title and "Project Active", or,
// without a project, a button with the studio's name that opens the studio selector) with an
// orange dot while anything is unsaved; the switch between "Virtual Studio" and "Live Production";
// then the update badge, the account button, the virtual-studio and LIVE/OFFLINE indicators, the
// studio-mode, frame-capture and performance menus, the director button, the gear (which does
// nothing), the virtual camera demo button and Record. Every icon-only control but the gear has its
// name as its tooltip. It only sets the window's mode and sheet flags and calls the managers. Owned
// by the root view; main thread only; everything it is given outlives it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Production/RecordingServiceInterface.h"
#include "Production/StreamingViewModelInterface.h"
#include "Views/Main/MainWindowFactory.h"

#include <QWidget>

class QAction;
class QLabel;
class QPushButton;
class QToolButton;

namespace tessaroy::account {
class AuthenticationManager;
}
namespace tessaroy::project {
class ProjectCoordinator;
}

namespace tessaroy::views {

class AppUpdateService;
class MainWindowState;

class TopToolbarView : public QWidget {
    Q_OBJECT
public:
    TopToolbarView(MainWindowState& state, production::UnifiedProductionManager& production,
        project::ProjectCoordinator& projectCoordinator,
        production::RecordingServiceInterface& recordingService,
        production::StreamingViewModelInterface& streaming, account::AuthenticationManager& authManager,
        AppUpdateService& updateService, MainWindowFactory factory, QWidget* parent = nullptr);

    QPushButton* virtualModeButton() const { return m_virtualMode; }
    QPushButton* liveModeButton() const { return m_liveMode; }
    QPushButton* recordButton() const { return m_record; }
    QLabel* streamingIndicator() const { return m_streamingText; }
    QWidget* unsavedDot() const { return m_unsavedDot; }
    QAction* studioModeAction() const { return m_studioMode; }
    QAction* hdrToneMapAction() const { return m_hdr; }
    QList<QAction*> targetFPSActions() const { return m_fpsActions; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeProjectGroup();
    QWidget* makeModeSwitch();
    QToolButton* makeMenuButton(const char* symbol, const QString& help);
    void refreshProject();
    void refreshMode();
    void refreshIndicators();
    void refreshRecord();
    void refreshSwitcherMenus();

    MainWindowState& m_state;
    production::UnifiedProductionManager& m_production;
    project::ProjectCoordinator& m_projects;
    production::RecordingServiceInterface& m_recording;
    production::StreamingViewModelInterface& m_streaming;
    account::AuthenticationManager& m_auth;
    AppUpdateService& m_updates;
    MainWindowFactory m_factory;

    QLabel* m_projectTitle = nullptr;
    QLabel* m_projectActive = nullptr;
    QPushButton* m_studioName = nullptr;
    QWidget* m_unsavedDot = nullptr;
    QPushButton* m_virtualMode = nullptr;
    QPushButton* m_liveMode = nullptr;
    QWidget* m_virtualIndicator = nullptr;
    QWidget* m_streamingIndicator = nullptr;
    QLabel* m_streamingText = nullptr;
    QWidget* m_streamingDot = nullptr;
    QAction* m_studioMode = nullptr;
    QAction* m_hdr = nullptr;
    QList<QAction*> m_fpsActions;
    QPushButton* m_record = nullptr;
    platform::SubscriptionBag m_subscriptions;
    platform::SubscriptionBag m_projectSubscriptions;
};

} // namespace tessaroy::views
