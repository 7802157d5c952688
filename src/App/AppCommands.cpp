/*
 * Builds the menu bar once and afterwards only shows, hides or relabels its items. While they are
 * made, items are sorted into a signed-in and a project-open list, from which update() sets what
 * is visible; the recording item also follows the recording service's published values. New
 * Project, Close Project and Project Hub share one path, which leads through the question about a
 * running recording and its stop to the close and, if that fails, the unsaved-changes prompt.
 * Saving, closing, opening and collecting run as coroutines that hold this object by QPointer,
 * since it may be gone when they resume.
 */
#include "App/AppCommands.h"

#include "App/RecordCommandState.h"

#include "Account/AuthenticationManager.h"
#include "Media/MediaManager.h"
#include "Production/UnifiedProductionManager.h"
#include "Project/ProjectCoordinator.h"
#include "Views/Diagnostics/CameraDiagnosticsWindow.h"
#include "Views/Hub/ProjectBundleDialog.h"
#include "Views/Main/ContentView.h"
#include "Views/Main/UnsavedChangesPrompt.h"
#include "Views/OutputMapping/OutputMappingWindows.h"
#include "Views/Shell/AccountWindowController.h"
#include "Views/Shell/AppUpdateService.h"
#include "Views/Shell/UpdateCheckAnswer.h"
#include "Views/StudioEditing/VirtualProductionCommands.h"
#include "Views/VirtualProduction/Workspace/StudioWorkspaceOpener.h"

#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Runtime/RunAfterPause.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

#include <cmath>

namespace tessaroy::app {

namespace {

constexpr std::chrono::seconds openPanelPause {1};

// The open production, else none, said under `title`.
production::UnifiedProductionManager* runningProduction(QMainWindow& window, const QString& title)
{
    // Looked up when an item is chosen and not kept, because the menus stay while projects open
    // and close. A window without a content view counts as one without a production.
    const auto* content = window.findChild<views::ContentView*>();
    production::UnifiedProductionManager* production = content ? content->productionManager() : nullptr;
    if (!production)
        QMessageBox::information(&window, title, QStringLiteral("The production is not running yet."));
    return production;
}

} // namespace

// The order of the calls is the order on screen. The menus come first because the items are added
// to them; m_record must exist before updateRecordItem() writes to it, and the update() at the end
// needs the menus, the recording item and both lists in place.
AppCommands::AppCommands(QMainWindow& window, Targets targets)
    : QObject(&window)
    , m_window(window)
    , m_targets(targets)
{
    m_fileMenu = addMenu(QStringLiteral("&File"), QStringLiteral("fileMenu"));
    m_recordingMenu = addMenu(QStringLiteral("&Recording"), QStringLiteral("recordingMenu"));
    m_virtualStudioMenu = views::VirtualProductionCommands::addTo(*m_window.menuBar());
    // The request for the studio workspace arrives as a notification, so its sender needs no
    // pointer to this object. The subscription is held in a member, as are those to the recording
    // service below.
    m_subscriptions += platform::NotificationCenter::shared().addObserver(
        views::VirtualProductionCommands::openStudioWorkspace,
        [this](const platform::Notification&) { openStudioWorkspace(); });
    m_accountMenu = addMenu(QStringLiteral("&Account"), QStringLiteral("accountMenu"));
    m_helpMenu = addMenu(QStringLiteral("&Help"), QStringLiteral("helpMenu"));
    // An item chosen other than by the menu's own click or key (a screen reader's action) leaves Qt's
    // menus open over what the item did: they close as a click would have closed them.
    connect(m_window.menuBar(), &QMenuBar::triggered, this, [] {
        // Closing a submenu can leave the menu that opened it as the active popup, so this repeats
        // until none is left. A popup that refuses to close would stay the active one and keep the
        // loop running for ever, hence the break.
        while (QWidget* popup = QApplication::activePopupWidget()) {
            if (!popup->close())
                break;
        }
    });

    // The open panel is made in a turn of its own once the window has settled: the first Open
    // Project... then only shows it.
    platform::runAfterPause(this, openPanelPause, [this] { views::ProjectBundleDialog::prepare(m_window); });

    // Creates no project itself: like Close Project and Project Hub, it runs
    // closeCurrentProject(), with the questions that belong to it.
    m_signedIn << addItem(m_fileMenu, QStringLiteral("New Project..."), QKeySequence(Qt::CTRL | Qt::Key_N),
        [this] { closeCurrentProject(); });
    m_signedIn << addItem(m_fileMenu, QStringLiteral("Open Project..."), QKeySequence(Qt::CTRL | Qt::Key_O),
        [this] { showOpenProjectDialog(); });
    m_projectOpen << addItem(m_fileMenu, QStringLiteral("Close Project"), QKeySequence(Qt::CTRL | Qt::Key_W),
        [this] { closeCurrentProject(); });
    // Separators go into the lists like items, so that no stray line stays behind where a group is
    // hidden.
    m_projectOpen << m_fileMenu->addSeparator();
    m_projectOpen << addItem(m_fileMenu, QStringLiteral("Save Project"), QKeySequence(Qt::CTRL | Qt::Key_S),
        [this] { saveCurrentProject(); });
    m_projectOpen << m_fileMenu->addSeparator();
    m_projectOpen << addItem(
        m_fileMenu, QStringLiteral("Collect Linked Media"), {}, [this] { collectLinkedMedia(); });
    m_signedIn << m_fileMenu->addSeparator();
    m_signedIn << addItem(m_fileMenu, QStringLiteral("Project Hub..."),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), [this] { closeCurrentProject(); });
    m_signedIn << m_fileMenu->addSeparator();
    // Through the window's close, so a project with unsaved changes is asked about first; the
    // application ends with its main window.
    QAction* quit = addItem(
        m_fileMenu, QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { m_window.close(); });
    // The role lets macOS move the item to the application menu. Quit is in neither list, so it is
    // offered before sign-in too.
    quit->setMenuRole(QAction::QuitRole);

    m_record = addItem(m_recordingMenu, QStringLiteral("Start Recording"), QKeySequence(Qt::CTRL | Qt::Key_R),
        [this] { m_targets.recordingService.startOrStop(production::RecordingContainer::mov); });
    // A QMenu does not show the tooltips of its actions by default, and the reason for a disabled
    // recording item is given in its tooltip.
    m_recordingMenu->setToolTipsVisible(true);
    // The handler ignores the value it is handed and reads them all again. It therefore fits all
    // four publishers, and the order in which they change does not matter.
    const auto record = [this](const auto&) { updateRecordItem(); };
    m_subscriptions += m_targets.recordingService.isRecording.didChange.connect(this, record);
    m_subscriptions += m_targets.recordingService.isRecordActionAvailable.didChange.connect(this, record);
    m_subscriptions += m_targets.recordingService.hasProduction.didChange.connect(this, record);
    m_subscriptions += m_targets.recordingService.productionFailedToStart.didChange.connect(this, record);
    updateRecordItem();

    m_signedIn << addItem(m_accountMenu, QStringLiteral("Account..."), QKeySequence(Qt::CTRL | Qt::Key_Comma),
        [this] { views::AccountWindowController::show(m_targets.authManager); });
    m_signedIn << m_accountMenu->addSeparator();
    m_signedIn << addItem(
        m_accountMenu, QStringLiteral("Sign Out"), {}, [this] { m_targets.authManager.signOut(); });

    // In neither list, so the update check is offered while signed out as well.
    addItem(m_helpMenu, QStringLiteral("Check for Updates..."), {},
        [this] { views::UpdateCheckAnswer::ask(m_targets.updateService, m_window); });
    // The guide works on the open production's displays.
    m_projectOpen << addItem(m_helpMenu, QStringLiteral("External Display Setup Guide..."), {}, [this] {
        const auto* content = m_window.findChild<views::ContentView*>();
        production::UnifiedProductionManager* production = content ? content->productionManager() : nullptr;
        // Two cases end in the same message: no production, and a production for which there are
        // no output mapping windows.
        if (auto* windows = production ? views::OutputMappingWindows::of(*production) : nullptr)
            windows->openSetupGuide();
        else
            QMessageBox::information(&m_window, QStringLiteral("External Display Setup Guide"),
                QStringLiteral("This project has no external output."));
    });
    // The camera diagnostics that the virtual production screen does not open; they watch the open
    // production's cameras.
    QMenu* diagnostics = m_helpMenu->addMenu(QStringLiteral("Diagnostics"));
    diagnostics->setObjectName(QStringLiteral("diagnosticsMenu"));
    // A submenu is shown and hidden through its menuAction(), so the items inside need no list
    // entry of their own.
    m_projectOpen << diagnostics->menuAction();
    for (const auto kind : {views::CameraDiagnosticsKind::connectionDebug,
             views::CameraDiagnosticsKind::displayTest, views::CameraDiagnosticsKind::dropCatcher}) {
        // The kind is captured by value, since the loop variable is gone by the time the item is
        // chosen.
        addItem(diagnostics, views::cameraDiagnosticsTitle(kind), {}, [this, kind] {
            if (auto* production = runningProduction(m_window, views::cameraDiagnosticsTitle(kind)))
                views::openCameraDiagnosticsWindow(kind, *production);
        });
    }
    update();
}

void AppCommands::openStudioWorkspace()
{
    // Over the open production's stage, whichever screen shows it; the window goes with the project.
    auto* content = m_window.findChild<views::ContentView*>();
    production::UnifiedProductionManager* production = content ? content->productionManager() : nullptr;
    if (!production) {
        QMessageBox::information(&m_window, QStringLiteral("Studio Workspace"),
            QStringLiteral("The production is not running yet."));
        return;
    }
    // Meant to give one opener per content view: a new one is handed the content view, and the
    // next request looks for it among the view's direct children before making another.
    auto* opener = content->findChild<views::StudioWorkspaceOpener*>(QString(), Qt::FindDirectChildrenOnly);
    if (!opener)
        opener = new views::StudioWorkspaceOpener(production->studioManager(), *content);
    opener->openWorkspace();
}

QMenu* AppCommands::addMenu(const QString& title, const QString& name)
{
    QMenu* menu = m_window.menuBar()->addMenu(title);
    menu->setObjectName(name);
    return menu;
}

// An empty shortcut, as Sign Out passes, leaves the item without a key. Giving `this` as the
// context of the connection ends it together with this object, which the stored functions point
// to.
QAction* AppCommands::addItem(
    QMenu* menu, const QString& title, const QKeySequence& shortcut, std::function<void()> run)
{
    QAction* item = menu->addAction(title);
    item->setShortcut(shortcut);
    connect(item, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return item;
}

// Compares with the text an item has now, so the recording item is found only under its present
// title. Only the direct items of these four menus are searched: those inside Diagnostics and in
// the virtual studio menu are not found. The first match wins.
QAction* AppCommands::action(const QString& title) const
{
    for (QMenu* menu : {m_fileMenu, m_recordingMenu, m_accountMenu, m_helpMenu}) {
        for (QAction* item : menu->actions()) {
            if (item->text() == title)
                return item;
        }
    }
    return nullptr;
}

// Signing out hides the project items even if the coordinator still has a project open. This class
// does not subscribe to sign-in or project changes, so update() has to be called after them.
// Signed in without a project, for example, File offers New Project, Open Project, Project Hub and
// Quit, and the Recording menu is hidden.
void AppCommands::update()
{
    const bool signedIn = m_targets.authManager.isAuthenticated;
    const bool projectOpen = signedIn && m_targets.projectCoordinator.hasOpenProject();
    for (QAction* item : m_signedIn)
        item->setVisible(signedIn);
    for (QAction* item : m_projectOpen)
        item->setVisible(projectOpen);
    // A menu with nothing to offer here would be an empty title in the bar.
    m_recordingMenu->menuAction()->setVisible(projectOpen);
    m_virtualStudioMenu->menuAction()->setVisible(projectOpen);
    m_accountMenu->menuAction()->setVisible(signedIn);
    updateRecordItem();
}

// Only gathers the inputs; RecordCommandState::of decides on title, enabled state and tooltip
// together, so the three cannot come from different moments.
void AppCommands::updateRecordItem()
{
    const production::RecordingServiceInterface& recording = m_targets.recordingService;
    const RecordCommandState state = RecordCommandState::of({.recorderBuilt = m_targets.recorderBuilt,
        .projectOpen = m_targets.projectCoordinator.hasOpenProject(),
        .productionRunning = recording.hasProduction,
        .productionFailed = recording.productionFailedToStart,
        .recording = recording.isRecording,
        .programActive = recording.isRecordActionAvailable});
    // Disabled, the shortcut does nothing either; the tooltip says why.
    m_record->setText(state.title);
    m_record->setEnabled(state.enabled);
    m_record->setToolTip(state.toolTip);
}

void AppCommands::closeCurrentProject()
{
    if (!m_targets.recordingService.isRecording) {
        closeProject();
        return;
    }
    // The recording is the program's output of this project: it ends with it, but not unasked.
    auto* question = new QMessageBox(QMessageBox::Warning, tr("Recording in Progress"),
        tr("Recording in progress. Stop the recording and close the project?"), QMessageBox::NoButton,
        &m_window);
    question->setObjectName(QStringLiteral("recordingInProgressPrompt"));
    question->setInformativeText(
        tr("The recording is stopped and its file finished before the project closes."));
    QPushButton* stop = question->addButton(tr("Stop Recording and Close"), QMessageBox::AcceptRole);
    QPushButton* cancel = question->addButton(tr("Cancel"), QMessageBox::RejectRole);
    for (QPushButton* button : {stop, cancel})
        button->setAccessibleName(button->text());
    // With Cancel as the default, pressing Enter out of habit does not end a recording.
    question->setDefaultButton(cancel);
    question->setAttribute(Qt::WA_DeleteOnClose);
    connect(stop, &QPushButton::clicked, this, &AppCommands::stopRecordingThenClose);
    // open() returns at once, so the project is still open when this method ends. Only the stop
    // button is connected to anything: dismissing the box in another way leaves the recording and
    // the project as they are.
    question->open();
}

void AppCommands::stopRecordingThenClose()
{
    production::RecordingServiceInterface& recording = m_targets.recordingService;
    const auto stopped = [this, &recording] {
        m_recordingStop = {};
        // Once the stop has published its file or its failure (a failure is a toast of its own).
        QMetaObject::invokeMethod(
            this,
            [this, &recording] {
                // Success is announced only when there is a file to name. The project closes in
                // every case, also after a failed recording.
                if (!recording.failure.get() && recording.outputURL.get())
                    m_targets.toast
                        = views::ToastNotification(views::ToastType::success, tr("Recording Saved"),
                            tr("Saved to %1").arg(recording.outputURL.get()->toLocalFile()), 8.0);
                closeProject();
            },
            Qt::QueuedConnection);
    };
    // The recording may have ended by itself while the question was on screen. startOrStop() would
    // then begin a new one, so this goes straight on to the close.
    if (!recording.isRecording) {
        stopped();
        return;
    }
    // Connected before the stop is asked for, so that a stop that completes at once is not missed.
    // The subscription is given up at the first change to false; otherwise the end of a later
    // recording would close whatever project is open then.
    m_recordingStop = recording.isRecording.didChange.connect(this, [stopped](bool recording) {
        if (!recording)
            stopped();
    });
    recording.startOrStop();
}

// The coroutine is a lambda without captures, and what it needs is passed as parameters.
// Parameters live in the coroutine's frame, whereas captures would go with the temporary lambda
// object while the coroutine is still suspended. The returned task is dropped: the caller does not
// wait for the close.
void AppCommands::closeProject()
{
    [](QPointer<AppCommands> self, project::ProjectCoordinator& coordinator) -> QCoro::Task<void> {
        const std::shared_ptr<project::ProjectState> document = coordinator.currentProjectState.get();
        const auto closed = co_await coordinator.closeCurrentProject();
        // The prompt makes sense only if the close failed and the project it failed for is still
        // the current one. If another project, or none, has taken its place during the await, this
        // ends without a word.
        if (!self || closed || !document || coordinator.currentProjectState.get() != document)
            co_return;
        // The project stays open with its edits until the user chooses to drop them.
        const auto closeAnyway = [&coordinator, document] {
            // Compared once more when the user answers, because the prompt does not block and the
            // project may have changed meanwhile. The edits that are dropped must be those of the
            // project the prompt was about.
            if (coordinator.currentProjectState.get() == document)
                coordinator.closeCurrentProjectWithoutSaving();
        };
        (new views::UnsavedChangesPrompt(views::UnsavedChangesPrompt::Leaving::closing, closed.error(),
             document->lastSavedAt.get(), closeAnyway, &self->m_window))
            ->open();
    }(this, m_targets.projectCoordinator);
}

void AppCommands::saveCurrentProject()
{
    [](QPointer<AppCommands> self, project::ProjectCoordinator& coordinator) -> QCoro::Task<void> {
        const auto saved = co_await coordinator.saveCurrentProject();
        // This object may have gone during the await, so self is tested before its toast is
        // touched. A successful save shows nothing here.
        if (self && !saved) {
            self->m_targets.toast = views::ToastNotification(
                views::ToastType::error, QStringLiteral("Save Failed"), saved.error().description());
        }
    }(this, m_targets.projectCoordinator);
}

void AppCommands::collectLinkedMedia()
{
    const std::shared_ptr<project::ProjectState> document
        = m_targets.projectCoordinator.currentProjectState.get();
    if (!document)
        return;
    // No cancel button: a copy under way is not stopped half-way.
    auto* progress
        = new QProgressDialog(tr("Copying linked media into the project…"), QString(), 0, 100, &m_window);
    progress->setObjectName(QStringLiteral("collectMediaProgress"));
    progress->setWindowTitle(tr("Collect Linked Media"));
    progress->setWindowModality(Qt::WindowModal);
    // By default QProgressDialog holds itself back for a while in case the work is short; zero
    // takes that wait away.
    progress->setMinimumDuration(0);
    progress->setValue(0);
    [](QPointer<AppCommands> self, QPointer<QProgressDialog> progress,
        std::shared_ptr<project::ProjectState> document) -> QCoro::Task<void> {
        // Lives in the coroutine's frame, so it lasts until the collecting it started has been
        // awaited.
        media::MediaManager manager;
        // Named before the await: GCC 12 mishandles temporaries in a co_await expression.
        media::MediaManager::ProgressHandler showProgress = [progress](double fraction) {
            // The dialog belongs to the window and may be gone before the copy ends. The fraction
            // becomes a whole percentage for the range 0 to 100: 0.256 gives 26.
            if (progress)
                progress->setValue(int(std::lround(fraction * 100)));
        };
        auto collecting = manager.collectAllMedia(document, std::move(showProgress));
        const auto collected = co_await std::move(collecting);
        // Taken down before the result appears, so the report does not open beside a finished
        // progress dialog. If the window has already deleted it, the pointer is null and this does
        // nothing.
        delete progress;
        if (self)
            self->showCollected(collected);
    }(this, progress, document);
}

// Chooses between a toast and a dialog. A run that failed as a whole and a run without failed
// files each get a toast; a single failed file is enough for the dialog, even if others were
// copied. With 3 files copied and 2 failed, the dialog names the 2 and does not mention the 3.
void AppCommands::showCollected(
    const std::expected<media::MediaManager::CollectResult, media::MediaError>& collected)
{
    if (!collected) {
        m_targets.toast = views::ToastNotification(
            views::ToastType::error, tr("Collect Failed"), collected.error().errorDescription());
        return;
    }
    if (collected->failures.isEmpty()) {
        m_targets.toast = collected->collected == 0
            ? views::ToastNotification(views::ToastType::info, tr("No Linked Media"),
                tr("Every media file is already in the project."))
            : views::ToastNotification(views::ToastType::success, tr("Media Collected"),
                collected->collected == 1
                    ? tr("1 file copied into the project.")
                    : tr("%1 files copied into the project.").arg(collected->collected));
        return;
    }
    // Named one by one, and kept on screen until read: the project still links to these.
    QStringList lines;
    for (const media::MediaManager::FileFailure& failure : collected->failures)
        lines << tr("%1: %2").arg(failure.fileName, failure.reason);
    const QString summary = collected->failures.size() == 1
        ? tr("1 file could not be copied into the project; it still links to it.")
        : tr("%1 files could not be copied into the project; it still links to them.")
              .arg(collected->failures.size());
    auto* report = new QMessageBox(
        QMessageBox::Warning, tr("Collect Linked Media"), summary, QMessageBox::Ok, &m_window);
    report->setObjectName(QStringLiteral("collectMediaReport"));
    report->setInformativeText(lines.join(u'\n'));
    report->setAttribute(Qt::WA_DeleteOnClose);
    report->open();
}

void AppCommands::showOpenProjectDialog()
{
    // The hub's panel: it opens only a project bundle and goes into any other folder.
    views::ProjectBundleDialog::ask(m_window, *this, [this](const QString& bundle) {
        // The folder is a parameter taken by value, because `bundle` is only a reference and need
        // not last until the project has loaded.
        [](QPointer<AppCommands> self, project::ProjectCoordinator& coordinator,
            QUrl folder) -> QCoro::Task<void> {
            const auto opened = co_await coordinator.openProject(folder);
            // A second open while the first loads: that one is the one asked for.
            if (self && !opened && !opened.error().isUnreportedOpenEnd())
                self->m_targets.toast = views::ToastNotification(
                    views::ToastType::error, tr("Failed to open project"), opened.error().description());
        }(this, m_targets.projectCoordinator, QUrl::fromLocalFile(bundle));
    });
}

} // namespace tessaroy::app
