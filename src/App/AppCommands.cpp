#include "App/AppCommands.h"

#include "Account/AuthenticationManager.h"
#include "Project/ProjectCoordinator.h"
#include "Views/Hub/ProjectBundleDialog.h"
#include "Views/Shell/AccountWindowController.h"
#include "Views/Shell/AppUpdateService.h"

#include <QMainWindow>
#include <QMenuBar>

namespace tessaroy::app {

AppCommands::AppCommands(QMainWindow& window, Targets targets)
    : QObject(&window)
    , m_window(window)
    , m_targets(targets)
{
    m_fileMenu = window.menuBar()->addMenu(QStringLiteral("&File"));
    m_fileMenu->setObjectName(QStringLiteral("fileMenu"));
    m_applicationMenu = window.menuBar()->addMenu(QStringLiteral("&Tessaroy"));
    m_applicationMenu->setObjectName(QStringLiteral("applicationMenu"));

    m_signedIn << addItem(m_fileMenu, QStringLiteral("New Project..."), QKeySequence(Qt::CTRL | Qt::Key_N),
        [this] { closeCurrentProject(); });
    m_signedIn << addItem(m_fileMenu, QStringLiteral("Open Project..."), QKeySequence(Qt::CTRL | Qt::Key_O),
        [this] { showOpenProjectDialog(); });
    m_projectOpen << addItem(m_fileMenu, QStringLiteral("Close Project"), QKeySequence(Qt::CTRL | Qt::Key_W),
        [this] { closeCurrentProject(); });
    m_projectOpen << m_fileMenu->addSeparator();
    m_projectOpen << addItem(m_fileMenu, QStringLiteral("Save Project"), QKeySequence(Qt::CTRL | Qt::Key_S),
        [this] { saveCurrentProject(); });

    addItem(m_applicationMenu, QStringLiteral("Check for Updates..."), {},
        [this] { m_targets.updateService.checkForUpdates(false); });
    m_signedIn << m_applicationMenu->addSeparator();
    m_signedIn << addItem(m_applicationMenu, QStringLiteral("Project Hub..."),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), [this] { closeCurrentProject(); });
    m_signedIn << m_applicationMenu->addSeparator();
    m_signedIn << addItem(m_applicationMenu, QStringLiteral("Account..."),
        QKeySequence(Qt::CTRL | Qt::Key_Comma),
        [this] { views::AccountWindowController::show(m_targets.authManager); });
    m_signedIn << m_applicationMenu->addSeparator();
    m_signedIn << addItem(
        m_applicationMenu, QStringLiteral("Sign Out"), {}, [this] { m_targets.authManager.signOut(); });
    update();
}

QAction* AppCommands::addItem(
    QMenu* menu, const QString& title, const QKeySequence& shortcut, std::function<void()> run)
{
    QAction* item = menu->addAction(title);
    item->setShortcut(shortcut);
    connect(item, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return item;
}

QAction* AppCommands::action(const QString& title) const
{
    for (QMenu* menu : {m_fileMenu, m_applicationMenu}) {
        for (QAction* item : menu->actions()) {
            if (item->text() == title)
                return item;
        }
    }
    return nullptr;
}

void AppCommands::update()
{
    const bool signedIn = m_targets.authManager.isAuthenticated;
    const bool projectOpen = signedIn && m_targets.projectCoordinator.hasOpenProject();
    for (QAction* item : m_signedIn)
        item->setVisible(signedIn);
    for (QAction* item : m_projectOpen)
        item->setVisible(projectOpen);
    // A menu with nothing of ours in it would be an empty title in the bar.
    m_fileMenu->menuAction()->setVisible(signedIn);
}

void AppCommands::closeCurrentProject()
{
    m_targets.projectCoordinator.closeCurrentProject();
}

void AppCommands::saveCurrentProject()
{
    [](QPointer<AppCommands> self, project::ProjectCoordinator& coordinator) -> QCoro::Task<void> {
        const auto saved = co_await coordinator.saveCurrentProject();
        if (self && !saved) {
            self->m_targets.toast = views::ToastNotification(
                views::ToastType::error, QStringLiteral("Save Failed"), saved.error().description());
        }
    }(this, m_targets.projectCoordinator);
}

void AppCommands::showOpenProjectDialog()
{
    // The hub's panel: it opens only a project bundle and goes into any other folder.
    auto* panel = new views::ProjectBundleDialog(&m_window);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    connect(panel, &QFileDialog::fileSelected, this, [this](const QString& bundle) {
        m_targets.projectCoordinator.openProject(QUrl::fromLocalFile(bundle));
    });
    panel->open();
}

} // namespace tessaroy::app
