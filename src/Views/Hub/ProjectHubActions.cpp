/*
 * Runs opening, copying and deleting as coroutines that the public methods start and do not wait
 * for. Each one is handed a shared pointer to this object, so the object must already be owned by
 * a std::shared_ptr when they are called; shared_from_this throws otherwise. An open or delete
 * touches the recent list only after the awaited work succeeded, while recordCreated updates it
 * directly. Failures go to the log first and then through report.
 */
#include "Views/Hub/ProjectHubActions.h"

#include "Project/ProjectCoordinator.h"
#include "Project/ProjectManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tessaroy::views {

namespace {

QString hubActionsTr(const char* text)
{
    return QCoreApplication::translate("ProjectHub", text);
}

} // namespace

ProjectHubActions::ProjectHubActions(project::ProjectCoordinator& projectCoordinator,
    std::shared_ptr<project::RecentProjectsManager> recentProjects, FailureReport reportFailure)
    : m_projectCoordinator(projectCoordinator)
    , m_recentProjects(std::move(recentProjects))
    , m_reportFailure(std::move(reportFailure))
{
}

void ProjectHubActions::openProject(const project::RecentProject& entry)
{
    open(shared_from_this(), entry.projectURL, entry);
}

void ProjectHubActions::openBundle(const QString& bundlePath)
{
    open(shared_from_this(), QUrl::fromLocalFile(bundlePath), std::nullopt);
}

void ProjectHubActions::duplicateProject(const project::RecentProject& entry, const DuplicateDestination& to)
{
    duplicate(shared_from_this(), entry.projectURL, to);
}

void ProjectHubActions::deleteProject(const project::RecentProject& entry)
{
    remove(shared_from_this(), entry);
}

void ProjectHubActions::recordCreated(const std::shared_ptr<project::ProjectState>& document)
{
    if (!document || !document->projectURL())
        return;
    m_recentProjects->addRecentProject(project::RecentProject(
        document->manifest->projectId, document->manifest->title, *document->projectURL()));
}

// With "/p/Films" shown, "/p/Films/Day 1/Cut.tsproj" is "Day 1/Cut.tsproj" relative to it, giving
// folder "/p/Films" and title "Day 1/Cut". "/p/Old/Cut.tsproj" becomes "../Old/Cut.tsproj", so its
// own folder "/p/Old" and the title "Cut" are taken.
ProjectHubActions::DuplicateDestination ProjectHubActions::duplicateDestination(
    const QString& shownFolder, const QString& chosenPath)
{
    const QString typed = QDir(shownFolder).relativeFilePath(chosenPath);
    // The relative path stays absolute when there is no way between the two, as with different
    // Windows drives. Only ".." itself or a leading "../" leaves the folder; a name such as
    // "..draft" stays below it.
    const bool belowShown = !QDir::isAbsolutePath(typed) && typed != QStringLiteral("..")
        && !typed.startsWith(QStringLiteral("../"));
    const QFileInfo chosen(chosenPath);
    const QString folder = belowShown ? QDir::cleanPath(QDir(shownFolder).absolutePath()) : chosen.path();
    QString title = belowShown ? typed : chosen.fileName();
    // Typed with or without the bundle's extension, the title is the same.
    if (title.endsWith(QStringLiteral(".tsproj"), Qt::CaseInsensitive))
        title.chop(7);
    return {folder, title};
}

// Static, with every argument taken by value: the coroutine's frame then owns them across the
// suspension, when the caller's references may be gone and `self` may be the last owner.
QCoro::Task<void> ProjectHubActions::open(
    std::shared_ptr<ProjectHubActions> self, QUrl bundle, std::optional<project::RecentProject> entry)
{
    const auto opened = co_await self->m_projectCoordinator.openProject(bundle);
    if (!opened) {
        // A second click while the first open loads: that open is the one the user wanted.
        if (!opened.error().isUnreportedOpenEnd()) {
            self->m_logger.error("Failed to open project: {}", opened.error().description());
            self->report(hubActionsTr("Failed to open project"), opened.error());
        }
        co_return;
    }
    // Empty for a bundle from the open panel. The entry is built anew from id, title and address,
    // so the old lastOpenedAt is not passed on.
    if (entry)
        self->m_recentProjects->addRecentProject(
            project::RecentProject(entry->projectId, entry->title, entry->projectURL));
}

QCoro::Task<void> ProjectHubActions::duplicate(
    std::shared_ptr<ProjectHubActions> self, QUrl source, DuplicateDestination to)
{
    const auto copied = co_await self->m_projectCoordinator.duplicateProject(
        source, to.title, QUrl::fromLocalFile(to.folder));
    if (!copied) {
        self->m_logger.error("Failed to duplicate project: {}", copied.error().description());
        self->report(hubActionsTr("Failed to duplicate project"), copied.error());
    }
}

QCoro::Task<void> ProjectHubActions::remove(
    std::shared_ptr<ProjectHubActions> self, project::RecentProject entry)
{
    // A store of its own, kept until its work is done.
    auto store = std::make_unique<project::ProjectManager>();
    const auto deleted = co_await store->deleteProject(entry.projectURL);
    if (!deleted) {
        self->m_logger.error("Failed to delete project: {}", deleted.error().description());
        self->report(hubActionsTr("Failed to delete project"), deleted.error());
        co_return;
    }
    // Reached only after a successful delete; a failed one leaves the entry listed.
    self->m_recentProjects->removeRecentProject(entry.projectId);
}

void ProjectHubActions::report(const QString& title, const project::ProjectError& error) const
{
    // The callback is optional, and calling an empty std::function would throw.
    if (m_reportFailure)
        m_reportFailure(title, error.description());
}

} // namespace tessaroy::views
