// What the hub and new-project sheet tests share: a signed-out account session against the
// local account service, a real project session, a private recent-projects store and a
// temporary projects folder; and ways to make real project bundles and recent entries.
#pragma once

#include "Account/AccountServiceSession.h"
#include "Platform/Secrets/InMemorySecretStore.h"
#include "Platform/Settings/UserDefaults.h"
#include "Platform/Time/SystemWallClock.h"
#include "Project/ProjectCoordinator.h"
#include "Project/ProjectManager.h"
#include "Project/RecentProjectsManager.h"
#include "Support/EventLoop.h"
#include "Views/Hub/ProjectHub.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace tessaroy::test {

// GoogleTest makes a new fixture object for each test, so the service, stores and folder are not
// carried over. The order of the members matters: workspace comes before defaults, whose path is
// taken from it, and hub comes last so that it is destroyed before the session, settings and
// coordinator it was given.
class HubFixture : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running. The restore has to finish first, so
    // that a hub made later meets a settled session.
    void SetUp() override
    {
        ASSERT_NE(service.port(), 0);
        authManager = std::make_unique<account::AuthenticationManager>(
            managerDependencies(service, secrets, &platform::SystemWallClock::shared()));
        ASSERT_TRUE(finish(authManager->waitUntilRestored()));
    }

    // The hub goes before the project is closed, as it works on the same coordinator. Closing
    // happens here, while the temporary folder still exists.
    void TearDown() override
    {
        hub.reset();
        if (coordinator.hasOpenProject())
            finish(coordinator.closeCurrentProject());
    }

    // Passes on whatever scheduler holds at this moment, so a test that wants its own sets it
    // before the call. A second call replaces the hub and ends the reference returned earlier.
    // Failure messages are collected in failures as "title: message".
    views::ProjectHub& makeHub()
    {
        hub = std::make_unique<views::ProjectHub>(*authManager, coordinator,
            views::ProjectHub::Options {
                &defaults, scheduler, [this](const QString& title, const QString& message) {
                    failures.append(title + ": " + message);
                }});
        hub->resize(1200, 800);
        hub->show();
        // The hub is drawn a moment after it is made.
        EXPECT_TRUE(spinUntil([this] {
            const auto* content = hub->findChild<QWidget*>(QStringLiteral("projectHubContent"));
            return content && content->isVisible();
        }));
        return *hub;
    }

    // A real bundle in the projects folder, closed again, and its entry in the stored list.
    project::RecentProject addProject(const QString& title, const QDateTime& lastOpenedAt)
    {
        // A separate manager creates the bundle, which leaves the coordinator without an open
        // project.
        project::ProjectManager store;
        const auto created = finish(store.createProject(title, project::ProjectTemplate::blank,
            project::ProjectManifest::MediaPolicy::copy, QUrl::fromLocalFile(folder())));
        EXPECT_TRUE(created && *created);
        // The shared pointer keeps the document alive after the close, so its manifest and URL can
        // still be read for the entry.
        const std::shared_ptr<project::ProjectState> document = (*created)->document;
        finish(store.closeProject(*document->projectURL()));
        return addEntry(document->manifest->projectId, title, *document->projectURL(), lastOpenedAt);
    }

    project::RecentProject addEntry(
        const QUuid& projectId, const QString& title, const QUrl& location, const QDateTime& lastOpenedAt)
    {
        project::RecentProject entry(projectId, title, location);
        entry.lastOpenedAt = lastOpenedAt;
        // The entry is built by hand to carry a chosen time, then merged with the stored entries,
        // so tests may add projects in any order of age.
        project::RecentProjectsManager stored(defaults);
        QList<project::RecentProject> list = stored.recentProjects;
        list.append(entry);
        std::stable_sort(list.begin(), list.end(),
            [](const auto& a, const auto& b) { return a.lastOpenedAt > b.lastOpenedAt; });
        // Added from the oldest to the newest, which relies on an added entry going to the front.
        // With entries from 9:00 and 10:00, the sorted list is 10:00, 9:00; adding 9:00 and then
        // 10:00 leaves the newest first.
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            stored.addRecentProject(*it);
        return entry;
    }

    QList<project::RecentProject> storedList()
    {
        // Reads through a new manager over the same settings rather than through one that a test
        // or the hub already holds.
        return project::RecentProjectsManager(defaults).recentProjects;
    }

    QString folder() const { return workspace.filePath(QStringLiteral("Projects")); }

    AccountServiceProcess service;
    std::shared_ptr<platform::InMemorySecretStore> secrets
        = std::make_shared<platform::InMemorySecretStore>();
    std::unique_ptr<account::AuthenticationManager> authManager;
    QTemporaryDir workspace;
    platform::UserDefaults defaults {workspace.filePath(QStringLiteral("defaults.ini"))};
    project::ProjectCoordinator coordinator;
    platform::Scheduler* scheduler = nullptr;
    std::unique_ptr<views::ProjectHub> hub;
    QStringList failures;
};

} // namespace tessaroy::test
