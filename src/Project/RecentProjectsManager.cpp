/*
 * Keeps the recent-projects list in memory and writes the whole of it to the user defaults after
 * each change. The constructor loads it once; add, remove and clear build a new list, assign it in
 * one step and then save. Failures to read or write go to standard error and are not returned to
 * the caller.
 */
#include "Project/RecentProjectsManager.h"

#include "Platform/Json/JsonCodec.h"
#include "Project/ProjectValueRanges.h"

#include <QTextStream>

namespace tessaroy::project {

namespace {

void printToConsole(const QString& line)
{
    QTextStream(stderr) << line << Qt::endl;
}

} // namespace

RecentProjectsManager::RecentProjectsManager(platform::UserDefaults& userDefaults)
    : m_userDefaults(userDefaults)
{
    loadRecentProjects();
}

void RecentProjectsManager::addRecentProject(RecentProject project)
{
    QList<RecentProject> projects = recentProjects;
    // The old entry goes before the new one is put in, or this test would remove both; it also
    // reads project before the move empties it. With 20 entries, reopening a listed project gives
    // 19, then 20, and nobody falls off the end; a new project gives 21 and the last is cut.
    projects.removeIf([&](const RecentProject& entry) { return entry.projectId == project.projectId; });
    projects.prepend(std::move(project));
    // The size test matters: resize on a shorter list would pad it with default entries.
    if (projects.size() > maxRecentProjects)
        projects.resize(maxRecentProjects);
    recentProjects = std::move(projects);
    saveRecentProjects();
}

void RecentProjectsManager::removeRecentProject(const QUuid& projectId)
{
    QList<RecentProject> projects = recentProjects;
    projects.removeIf([&](const RecentProject& entry) { return entry.projectId == projectId; });
    recentProjects = std::move(projects);
    // Saved even when no entry matched.
    saveRecentProjects();
}

void RecentProjectsManager::clearRecentProjects()
{
    recentProjects = QList<RecentProject> {};
    saveRecentProjects();
}

void RecentProjectsManager::loadRecentProjects()
{
    const QString key = QString::fromUtf8(recentProjectsKey);
    if (!m_userDefaults.contains(key))
        return;
    const QByteArray stored = m_userDefaults.data(key);
    auto projects = platform::decodeFromJson<QList<RecentProject>>(stored);
    // One entry that cannot be decoded fails the whole list. The list then starts empty, and the
    // stored bytes stay until the next save replaces them.
    if (!projects) {
        printToConsole(QStringLiteral("Failed to load recent projects: ") + projects.error().description());
        return;
    }
    // Stored settings may have been edited: only project bundles on this machine are offered for
    // opening, and no more of them than are kept.
    projects->removeIf([](const RecentProject& project) { return !project.projectURL.isLocalFile(); });
    // Cut after the filter, so entries that are refused take no places: of 25 stored with 5 not
    // local, the other 20 all stay.
    if (projects->size() > maxRecentProjects)
        projects->resize(maxRecentProjects);
    for (RecentProject& project : *projects)
        ProjectValueRanges::clamp(project);
    // Not saved here; the corrected list reaches the settings with the next change.
    recentProjects = std::move(*projects);
}

void RecentProjectsManager::saveRecentProjects()
{
    const auto bytes = platform::encodeAsJson(recentProjects.get());
    // Checked before the write, so a failed encoding leaves the previously stored list in place
    // while memory holds the new one.
    if (!bytes) {
        printToConsole(QStringLiteral("Failed to save recent projects: ") + bytes.error().description());
        return;
    }
    m_userDefaults.setValue(QString::fromUtf8(recentProjectsKey), *bytes);
    m_userDefaults.sync();
}

} // namespace tessaroy::project
