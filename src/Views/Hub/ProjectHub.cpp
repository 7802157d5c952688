/*
 * Builds the hub's page and keeps it in step with a model of observable values. The sections are
 * handed the search text, sort order, view mode and dialog flags, and subscriptions made in the
 * constructor answer changes by rebuilding the recent projects or opening a dialog. Project
 * actions go through one shared object, whose list of recent projects also sets off a rebuild.
 * Signing in or out adds or removes the user and cloud sections. Dialogs open without blocking and
 * report back through signals.
 */
#include "Views/Hub/ProjectHub.h"

#include "Account/AuthenticationManager.h"
#include "Platform/Runtime/RunAfterPause.h"
#include "Platform/Time/QtScheduler.h"
#include "Project/ProjectCoordinator.h"
#include "Views/Hub/CloudProjectsSection.h"
#include "Views/Hub/ProjectBundleDialog.h"
#include "Views/Hub/ProjectHubHeader.h"
#include "Views/Hub/ProjectSection.h"
#include "Views/Hub/QuickActionsSection.h"
#include "Views/Hub/UserSection.h"
#include "Views/NewProject/NewProjectSheet.h"
#include "Views/NewProject/TemplatesSection.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tessaroy::views {

ProjectHub::ProjectHub(account::AuthenticationManager& authManager,
    project::ProjectCoordinator& projectCoordinator, QWidget* parent)
    : ProjectHub(authManager, projectCoordinator, Options {}, parent)
{
}

// Options left unset fall back on the shared scheduler and the standard user defaults. The actions
// object is held by shared_ptr because the callbacks of cards and dialogs keep copies of it.
ProjectHub::ProjectHub(account::AuthenticationManager& authManager,
    project::ProjectCoordinator& projectCoordinator, Options options, QWidget* parent)
    : QWidget(parent)
    , m_authManager(authManager)
    , m_projectCoordinator(projectCoordinator)
    , m_scheduler(options.scheduler ? *options.scheduler : platform::QtScheduler::shared())
    , m_actions(std::make_shared<ProjectHubActions>(projectCoordinator,
          std::make_shared<project::RecentProjectsManager>(
              options.userDefaults ? *options.userDefaults : platform::UserDefaults::standard()),
          std::move(options.reportFailure)))
{
    setObjectName(QStringLiteral("projectHub"));
    setMinimumSize(1000, 700);
    // The hub is made in this turn and first drawn in a later one, behind a plain page until then:
    // made and drawn in one turn, the two hold the window up for too long on a busy machine.
    auto* pages = new QStackedLayout(this);
    auto* cover = new QWidget;
    cover->setObjectName(QStringLiteral("projectHubCover"));
    // The first page added to a stacked layout becomes the current one, so the cover shows until
    // the pause ends.
    pages->addWidget(cover);
    auto* whole = new QWidget;
    whole->setObjectName(QStringLiteral("projectHubContent"));
    pages->addWidget(whole);
    platform::runAfterPause(this, revealPause, [pages, whole] { pages->setCurrentWidget(whole); });
    auto* split = new QHBoxLayout(whole);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);

    auto* sidebar = new QFrame;
    sidebar->setObjectName(QStringLiteral("projectHubSidebar"));
    sidebar->setMinimumWidth(200);
    sidebar->setAutoFillBackground(true);
    sidebar->setBackgroundRole(QPalette::Base);
    m_sidebar = new QVBoxLayout(sidebar);
    m_sidebar->setContentsMargins(16, 16, 16, 16);
    m_sidebar->setSpacing(20);
    // The section works on the model's own flags: setting one is what opens a dialog, through the
    // subscriptions below.
    m_sidebar->addWidget(new QuickActionsSection(m_model.showingNewProjectSheet, m_model.showingOpenPanel));
    m_sidebar->addStretch();
    split->addWidget(sidebar);

    auto* detail = new QVBoxLayout;
    detail->setSpacing(0);
    detail->addWidget(new ProjectHubHeader(m_model.searchText, m_model.sortBy, m_model.viewMode));
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    detail->addWidget(divider);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("projectHubScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(16, 16, 16, 16);
    m_content->setSpacing(32);
    m_content->addWidget(
        new TemplatesSection([this](project::ProjectTemplate chosen) { m_model.chooseTemplate(chosen); }));
    // Must stay the last item: showSignedIn() inserts just before it. With recent projects,
    // templates and this stretch the count is 3, so the cloud section goes in at index 2.
    m_content->addStretch();
    scroll->setWidget(content);
    detail->addWidget(scroll, 1);
    split->addLayout(detail, 1);

    // Takes a value of whatever type changed and ignores it, as the rebuild reads the current
    // state from the model.
    const auto showRecent = [this](const auto&) { showRecentProjects(); };
    m_subscriptions += m_actions->recentProjects().recentProjects.didChange.connect(this, showRecent);
    m_subscriptions += m_model.searchText.didChange.connect(this, showRecent);
    m_subscriptions += m_model.sortBy.didChange.connect(this, showRecent);
    m_subscriptions += m_model.viewMode.didChange.connect(this, showRecent);
    // Only a change to true opens the sheet. The reset to false when it closes comes through here
    // too and does nothing.
    m_subscriptions += m_model.showingNewProjectSheet.didChange.connect(this, [this](bool showing) {
        if (showing)
            presentNewProjectSheet();
    });
    m_subscriptions += m_model.showingOpenPanel.didChange.connect(this, [this](bool showing) {
        if (showing)
            presentOpenPanel();
    });
    m_subscriptions
        += m_authManager.isAuthenticated.didChange.connect(this, [this](bool) { showSignedIn(); });
    // The first fill, which no change has set off yet. The layouts must exist by now, since both
    // calls insert into them.
    showRecentProjects();
    showSignedIn();
}

// Left to QWidget's destructor, the children would be deleted only after the hub's members, the
// model among them, were gone.
ProjectHub::~ProjectHub()
{
    // The pieces edit the hub's state: they go while it is still there.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

QList<project::RecentProject> ProjectHub::filteredRecentProjects() const
{
    return ProjectHubModel::filtered(
        m_actions->recentProjects().recentProjects, m_model.searchText, m_model.sortBy);
}

void ProjectHub::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a minimised window being restored;
    // they load nothing.
    if (!event->spontaneous())
        m_projectManager.loadProjects();
}

void ProjectHub::showRecentProjects()
{
    // Later, not now: this may run inside a handler of one of its cards.
    if (m_recentSection) {
        // Hiding and unparenting take effect at once, so the old section is out of the layout
        // before the new one goes in; only the deletion waits for the event loop.
        m_recentSection->hide();
        m_recentSection->setParent(nullptr);
        m_recentSection->deleteLater();
        m_recentSection = nullptr;
    }
    const QList<project::RecentProject> shown = filteredRecentProjects();
    // With no projects, or none that match the search, the whole section is left out, heading
    // included.
    if (shown.isEmpty())
        return;
    // Filled by position, so the order must match the struct: open, duplicate, delete. The last
    // two capture the hub because they open dialogs on it.
    ProjectCallbacks callbacks {
        [actions = m_actions](const project::RecentProject& entry) { actions->openProject(entry); },
        [this](const project::RecentProject& entry) { askDuplicateDestination(entry); },
        [this](const project::RecentProject& entry) { confirmDelete(entry); },
    };
    m_recentSection = new ProjectSection(tr("Recent Projects"), shown, m_model.viewMode, callbacks);
    // Index 0 keeps the recent projects above the templates, however often they are rebuilt.
    m_content->insertWidget(0, m_recentSection);
}

void ProjectHub::showSignedIn()
{
    const bool signedIn = m_authManager.isAuthenticated;
    // Each branch also checks whether the section exists, so hearing the same state twice neither
    // adds a second pair nor deletes one again.
    if (signedIn && !m_userSection) {
        m_userSection = new UserSection(m_authManager);
        m_sidebar->insertWidget(0, m_userSection);
        m_cloudSection = new CloudProjectsSection(m_scheduler);
        // After the template gallery, before the closing stretch.
        m_content->insertWidget(m_content->count() - 1, m_cloudSection);
    } else if (!signedIn && m_userSection) {
        delete m_userSection;
        delete m_cloudSection;
        m_userSection = nullptr;
        m_cloudSection = nullptr;
    }
}

void ProjectHub::presentNewProjectSheet()
{
    // One sheet at a time: a request made while one is held is ignored.
    if (m_sheet)
        return;
    m_sheet = new NewProjectSheet(
        m_model.newProjectTitle, m_model.selectedTemplate, m_projectCoordinator,
        [actions = m_actions](
            std::shared_ptr<project::ProjectState> document) { actions->recordCreated(document); },
        this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    // `finished` comes on accept and reject alike, so the flag is cleared however the sheet closes
    // and can be set to true again.
    connect(m_sheet, &QDialog::finished, this, [this] { m_model.showingNewProjectSheet = false; });
    m_sheet->open();
}

void ProjectHub::presentOpenPanel()
{
    // The panel belongs to the top-level window and is reused. The hub is named as asker, which
    // ties both handlers to its lifetime.
    ProjectBundleDialog::ask(
        *window(), *this, [actions = m_actions](const QString& bundle) { actions->openBundle(bundle); },
        [this] { m_model.showingOpenPanel = false; });
}

// Deletes nothing by itself: the box opens and this returns, and the deletion runs only if its
// button is clicked.
void ProjectHub::confirmDelete(const project::RecentProject& entry)
{
    auto* confirmation = new QMessageBox(QMessageBox::Warning, tr("Delete Project"),
        tr("Delete \"%1\"? The project moves to the Trash.").arg(entry.title), QMessageBox::NoButton, this);
    confirmation->setObjectName(QStringLiteral("deleteProjectConfirmation"));
    // The message contains the project's title, which must not be read as markup.
    confirmation->setTextFormat(Qt::PlainText);
    confirmation->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* remove = confirmation->addButton(tr("Move to Trash"), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("confirmDeleteButton"));
    QPushButton* cancel = confirmation->addButton(QMessageBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelDeleteButton"));
    // Pressing Enter straight away cancels instead of deleting.
    confirmation->setDefaultButton(cancel);
    // The entry is copied because the card that passed it may be replaced while the box is open.
    connect(
        remove, &QPushButton::clicked, this, [actions = m_actions, entry] { actions->deleteProject(entry); });
    confirmation->open();
}

// Asks for a name and place in a save dialog; the copying starts only once a file is selected, and
// closing the dialog otherwise leaves the project alone.
void ProjectHub::askDuplicateDestination(const project::RecentProject& entry)
{
    auto* panel = new QFileDialog(this, tr("Duplicate Project"));
    panel->setObjectName(QStringLiteral("duplicateProjectDialog"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setLabelText(QFileDialog::Accept, tr("Duplicate"));
    // Starts beside the original: for "/Movies/Trip.tsproj" the dialog opens in "/Movies", and a
    // project titled "Trip" is offered as "Trip Copy".
    panel->setDirectory(QFileInfo(entry.projectURL.toLocalFile()).path());
    panel->selectFile(entry.title + tr(" Copy"));
    connect(
        panel, &QFileDialog::fileSelected, this, [actions = m_actions, entry, panel](const QString& chosen) {
            // The panel's current folder goes along with the chosen name to work out the
            // destination. Its pointer is valid here, since the panel itself is sending the
            // signal.
            actions->duplicateProject(
                entry, ProjectHubActions::duplicateDestination(panel->directory().absolutePath(), chosen));
        });
    panel->open();
}

} // namespace tessaroy::views
