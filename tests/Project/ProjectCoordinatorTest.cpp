#include "Project/ProjectCoordinator.h"
#include "Platform/Json/JsonCodec.h"
#include "Platform/Time/ManualClock.h"
#include "ProjectTestFolder.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <limits>

namespace tessaroy::project {
namespace {

using namespace std::chrono_literals;
using Kind = ProjectError::Kind;
using test::spinFor;
using test::spinUntil;

// A coordinator on a manual clock, so autosave runs only when a test moves time.
struct Session {
    platform::ManualClock clock;
    ProjectCoordinator coordinator {clock};
    ProjectTestFolder folder;

    std::shared_ptr<ProjectState> create(const QString& title)
    {
        const auto created = awaited(coordinator.createNewProject(
            title, ProjectTemplate::podcast, ProjectManifest::MediaPolicy::copy, folder.url()));
        EXPECT_TRUE(created) << created.error().description().toStdString();
        return coordinator.currentProjectState;
    }

    // A bundle made and released by a store of its own.
    QUrl otherBundle(const QString& title)
    {
        ProjectManager store;
        const auto created = awaited(store.createProject(
            title, ProjectTemplate::blank, ProjectManifest::MediaPolicy::copy, folder.url()));
        EXPECT_TRUE(created);
        awaited(store.closeProject(*created->document->projectURL()));
        return *created->document->projectURL();
    }

    ProjectRouting storedRouting(const QString& bundle) const
    {
        return platform::decodeFromJson<ProjectRouting>(folder.read(bundle + QStringLiteral("/routing.json")))
            .value_or(ProjectRouting {});
    }
};

// One more autosave pass: time moves on once the loop sleeps again, so a pass that is slow
// on a busy machine is not skipped.
void nextAutosavePass(Session& session)
{
    ASSERT_TRUE(spinUntil([&] { return session.clock.pendingTimerCount() >= 1; }));
    session.clock.advance(5s);
}

// The session's alerts, as the shell would show them.
struct Alerts {
    explicit Alerts(ProjectCoordinator& coordinator)
        : subscription(
            coordinator.alert.connect([this](const ProjectAlert& alert) { received.append(alert); }))
    {
    }
    QList<ProjectAlert> received;
    platform::Subscription subscription;
};

// A document whose next save fails: a level that no file can hold.
void breakSaving(ProjectState& document)
{
    ProjectMixer mixer = document.mixer;
    mixer.levels.insert(QStringLiteral("Master"), std::numeric_limits<double>::quiet_NaN());
    document.mixer = mixer;
    document.markUnsaved();
}

void mendSaving(ProjectState& document)
{
    ProjectMixer mixer = document.mixer;
    mixer.levels.remove(QStringLiteral("Master"));
    document.mixer = mixer;
}

// An edit the way views make one: change a record, then mark the document.
ProjectRouting edit(ProjectState& document, const char* deviceId)
{
    ProjectRouting routing = document.routing;
    routing.inputSources[0].deviceId = QString::fromUtf8(deviceId);
    document.routing = routing;
    document.markUnsaved();
    return routing;
}

TEST(ProjectCoordinator, SavesTheCurrentDocumentBeforeSwitchingToAnother)
{
    struct Case {
        const char* name;
        std::function<QCoro::Task<ProjectCoordinator::Result>(Session&)> switchTo;
    };
    const Case cases[] = {
        {"create",
            [](Session& s) {
                return s.coordinator.createNewProject(QStringLiteral("Next"), ProjectTemplate::blank,
                    ProjectManifest::MediaPolicy::copy, s.folder.url());
            }},
        {"open", [](Session& s) { return s.coordinator.openProject(s.otherBundle(QStringLiteral("Next"))); }},
        {"duplicate",
            [](Session& s) {
                return s.coordinator.duplicateCurrentProject(QStringLiteral("Next"), s.folder.url());
            }},
    };
    for (const Case& c : cases) {
        Session session;
        const auto current = session.create(QStringLiteral("Current"));
        ASSERT_TRUE(current);
        const ProjectRouting edited = edit(*current, "usb-edited");

        const auto switched = awaited(c.switchTo(session));
        ASSERT_TRUE(switched) << c.name << ": " << switched.error().description().toStdString();
        EXPECT_EQ(session.storedRouting(QStringLiteral("Current.tsproj")), edited) << c.name;
        EXPECT_FALSE(current->hasUnsavedChanges) << c.name;
        ASSERT_TRUE(session.coordinator.hasOpenProject()) << c.name;
        EXPECT_EQ(session.coordinator.currentProjectState.get()->projectURL(),
            session.folder.url(QStringLiteral("Next.tsproj")))
            << c.name;
        EXPECT_FALSE(session.coordinator.isLoadingProject) << c.name;
        // The replaced bundle is released for other openers.
        ProjectManager other;
        EXPECT_TRUE(awaited(other.openProject(session.folder.url(QStringLiteral("Current.tsproj")))))
            << c.name;
    }
}

TEST(ProjectCoordinator, IgnoresASecondOpenWhileOneIsLoading)
{
    Session session;
    const QUrl first = session.otherBundle(QStringLiteral("First"));
    const QUrl second = session.otherBundle(QStringLiteral("Second"));

    auto firstOpen = session.coordinator.openProject(first);
    EXPECT_TRUE(session.coordinator.isLoadingProject);
    const auto secondResult = awaited(session.coordinator.openProject(second));
    ASSERT_FALSE(secondResult);
    EXPECT_EQ(secondResult.error().kind, Kind::openInProgress);
    EXPECT_FALSE(session.coordinator.projectError.get());

    EXPECT_TRUE(QCoro::waitFor(firstOpen));
    EXPECT_EQ(session.coordinator.currentProjectState.get()->projectURL(), first);
    EXPECT_FALSE(session.coordinator.isLoadingProject);
    EXPECT_TRUE(awaited(session.coordinator.openProject(second)));
}

TEST(ProjectCoordinator, AFailedOpenKeepsTheCurrentProjectAndRecordsTheError)
{
    Session session;
    const auto current = session.create(QStringLiteral("Current"));
    session.folder.write(QStringLiteral("Empty.tsproj/readme.txt"), "no manifest");

    const auto opened
        = awaited(session.coordinator.openProject(session.folder.url(QStringLiteral("Empty.tsproj"))));
    ASSERT_FALSE(opened);
    EXPECT_EQ(session.coordinator.currentProjectState.get(), current);
    EXPECT_FALSE(session.coordinator.isLoadingProject);
    EXPECT_EQ(session.coordinator.errorMessage(),
        QStringLiteral("Invalid project structure: Missing required file: manifest.json"));

    session.coordinator.clearError();
    awaited(session.coordinator.handleFileOpen(session.folder.url(QStringLiteral("Empty.tsproj"))));
    EXPECT_TRUE(session.coordinator.projectError.get());
    EXPECT_EQ(session.coordinator.currentProjectState.get(), current);
}

TEST(ProjectCoordinator, ClosingSavesUnsavedChangesAndReleasesTheBundle)
{
    Session session;
    EXPECT_EQ(awaited(session.coordinator.saveCurrentProject()).error().kind, Kind::noProjectURL);
    EXPECT_EQ(awaited(session.coordinator.duplicateCurrentProject(QStringLiteral("X"), session.folder.url()))
                  .error()
                  .kind,
        Kind::noProjectURL);
    awaited(session.coordinator.closeCurrentProject());
    EXPECT_TRUE(session.coordinator.showingProjectHub);

    const auto current = session.create(QStringLiteral("Closing"));
    EXPECT_FALSE(session.coordinator.showingProjectHub);
    const ProjectRouting edited = edit(*current, "usb-closing");
    awaited(session.coordinator.closeCurrentProject());
    EXPECT_FALSE(session.coordinator.hasOpenProject());
    EXPECT_TRUE(session.coordinator.showingProjectHub);
    EXPECT_EQ(session.storedRouting(QStringLiteral("Closing.tsproj")), edited);

    ProjectManager other;
    EXPECT_TRUE(awaited(other.openProject(session.folder.url(QStringLiteral("Closing.tsproj")))));
}

TEST(ProjectCoordinator, AutosavesEveryFiveSecondsWhileThereAreUnsavedChanges)
{
    Session session;
    const auto document = session.create(QStringLiteral("Auto"));
    ASSERT_TRUE(document);
    const auto savedAt = [&] { return document->lastSavedAt.get(); };
    const auto firstSave = savedAt();

    session.clock.advance(5s);
    spinFor(50ms);
    EXPECT_EQ(savedAt(), firstSave); // nothing to save

    const ProjectRouting edited = edit(*document, "usb-auto");
    session.clock.advance(4s);
    spinFor(50ms);
    EXPECT_TRUE(document->hasUnsavedChanges);
    session.clock.advance(1s);
    ASSERT_TRUE(spinUntil([&] { return !document->hasUnsavedChanges.get(); }));
    EXPECT_EQ(session.storedRouting(QStringLiteral("Auto.tsproj")), edited);

    document->isAutoSaveEnabled = false;
    edit(*document, "usb-later");
    session.clock.advance(10s);
    spinFor(50ms);
    EXPECT_TRUE(document->hasUnsavedChanges);
    document->isAutoSaveEnabled = true;
    session.clock.advance(5s);
    ASSERT_TRUE(spinUntil([&] { return !document->hasUnsavedChanges.get(); }));

    // Replaced by another project, the old document is no longer autosaved.
    ASSERT_TRUE(awaited(session.coordinator.openProject(session.otherBundle(QStringLiteral("Other")))));
    document->markUnsaved();
    session.clock.advance(20s);
    spinFor(50ms);
    EXPECT_TRUE(document->hasUnsavedChanges);
}

// Each road away from a project saves it first; a save that fails keeps it, edits and all.
TEST(ProjectCoordinator, AFailedSaveKeepsTheProjectOpenWithItsEditsAndTellsTheUser)
{
    struct Case {
        const char* name;
        ProjectAlert::Occasion occasion;
        std::function<QCoro::Task<ProjectCoordinator::Result>(Session&)> leave;
    };
    const Case cases[] = {
        {"close", ProjectAlert::Occasion::beforeClosing,
            [](Session& s) { return s.coordinator.closeCurrentProject(); }},
        {"create", ProjectAlert::Occasion::beforeSwitching,
            [](Session& s) {
                return s.coordinator.createNewProject(QStringLiteral("Next"), ProjectTemplate::blank,
                    ProjectManifest::MediaPolicy::copy, s.folder.url());
            }},
        {"open", ProjectAlert::Occasion::beforeSwitching,
            [](Session& s) { return s.coordinator.openProject(s.otherBundle(QStringLiteral("Next"))); }},
        {"duplicate", ProjectAlert::Occasion::beforeSwitching,
            [](Session& s) {
                return s.coordinator.duplicateCurrentProject(QStringLiteral("Copy"), s.folder.url());
            }},
    };
    for (const Case& c : cases) {
        Session session;
        Alerts alerts(session.coordinator);
        const auto current = session.create(QStringLiteral("Current"));
        ASSERT_TRUE(current);
        const ProjectRouting edited = edit(*current, "usb-kept");
        breakSaving(*current);

        const auto left = awaited(c.leave(session));
        ASSERT_FALSE(left) << c.name;
        EXPECT_EQ(session.coordinator.currentProjectState.get(), current) << c.name;
        EXPECT_TRUE(current->hasUnsavedChanges) << c.name;
        EXPECT_EQ(current->routing.get(), edited) << c.name;
        EXPECT_FALSE(session.coordinator.isLoadingProject) << c.name;
        EXPECT_FALSE(session.folder.exists(QStringLiteral("Copy.tsproj"))) << c.name;
        ASSERT_EQ(alerts.received.size(), 1) << c.name;
        EXPECT_EQ(alerts.received[0].occasion, c.occasion) << c.name;
        EXPECT_EQ(alerts.received[0].error.kind, ProjectError::Kind::encoding) << c.name;
        EXPECT_EQ(alerts.received[0].title(), QStringLiteral("Save Failed")) << c.name;
        EXPECT_TRUE(alerts.received[0].message().endsWith(
            QStringLiteral("The project stays open with your changes.")))
            << c.name;

        // Still autosaved: once the edit can be written, it is.
        mendSaving(*current);
        nextAutosavePass(session);
        ASSERT_TRUE(spinUntil([&] { return !current->hasUnsavedChanges.get(); })) << c.name;
        EXPECT_EQ(session.storedRouting(QStringLiteral("Current.tsproj")), edited) << c.name;
    }
}

// A layer whose opacity no file can hold costs only the layers: closing saves the rest and stays
// open, and the user who then chooses to close anyway gets the hub and a released bundle that
// opens whole, without that layer.
TEST(ProjectCoordinator, ClosingWithoutSavingDropsOnlyWhatCouldNotBeSaved)
{
    Session session;
    const auto current = session.create(QStringLiteral("Stuck"));
    ASSERT_TRUE(current);
    const ProjectRouting edited = edit(*current, "usb-stuck");
    ProductionRecords production = current->production;
    production.layers
        = {nlohmann::json {{"name", "Bug"}, {"opacity", std::numeric_limits<double>::quiet_NaN()}}};
    current->production = production;

    const auto closed = awaited(session.coordinator.closeCurrentProject());
    ASSERT_FALSE(closed);
    EXPECT_TRUE(closed.error().description().contains(
        QStringLiteral("layers.json: Number is not finite (NaN) at [0].opacity")));
    EXPECT_EQ(session.coordinator.currentProjectState.get(), current);
    EXPECT_EQ(session.storedRouting(QStringLiteral("Stuck.tsproj")), edited);

    awaited(session.coordinator.closeCurrentProjectWithoutSaving());
    EXPECT_FALSE(session.coordinator.hasOpenProject());
    EXPECT_TRUE(session.coordinator.showingProjectHub);
    session.clock.advance(20s);
    spinFor(50ms);
    EXPECT_FALSE(session.folder.read(QStringLiteral("Stuck.tsproj/layers.json")).contains("Bug"));
    ProjectManager other;
    const auto reopened = awaited(other.openProject(*current->projectURL()));
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->leftOut.isEmpty());
    EXPECT_TRUE(reopened->document->production->layers.isEmpty());
    EXPECT_EQ(reopened->document->routing.get(), edited);
}

// Edits still being encoded when the operator saves or closes: the save waits for their records and
// writes them, though the document did not yet say it was unsaved; an encode that fails keeps the
// project open and unsaved, writes nothing, and says why.
TEST(ProjectCoordinator, SavingAndClosingWaitForEditsStillBeingEncoded)
{
    struct Case {
        const char* name;
        std::function<QCoro::Task<ProjectCoordinator::Result>(Session&)> leave;
        bool closes;
    };
    const Case cases[] = {
        {"save", [](Session& s) { return s.coordinator.saveCurrentProject(); }, false},
        {"close", [](Session& s) { return s.coordinator.closeCurrentProject(); }, true},
    };
    const nlohmann::json layer {{"name", "Latest"}};
    for (const Case& c : cases) {
        for (const bool encodes : {true, false}) {
            Session session;
            Alerts alerts(session.coordinator);
            const auto current = session.create(QStringLiteral("Pending"));
            ASSERT_TRUE(current);
            const QByteArray before = session.folder.read(QStringLiteral("Pending.tsproj/layers.json"));
            current->pendingEdits.begin();
            EXPECT_TRUE(current->mayHoldUnsavedEdits()) << c.name;

            auto leaving = c.leave(session);
            spinFor(50ms);
            EXPECT_FALSE(leaving.isReady()) << c.name << ": it did not wait for the encode";
            current->markUnsaved();
            if (encodes) {
                ProductionRecords production = current->production;
                production.layers = {layer};
                current->production = production;
                current->pendingEdits.end({});
            } else {
                current->pendingEdits.end(
                    std::unexpected(ProjectError {Kind::encoding, QStringLiteral("out of memory")}));
            }
            const auto left = QCoro::waitFor(leaving);

            const QByteArray stored = session.folder.read(QStringLiteral("Pending.tsproj/layers.json"));
            if (encodes) {
                ASSERT_TRUE(left) << c.name << ": " << left.error().description().toStdString();
                EXPECT_TRUE(stored.contains("Latest")) << c.name;
                EXPECT_FALSE(current->hasUnsavedChanges) << c.name;
                EXPECT_EQ(session.coordinator.hasOpenProject(), !c.closes) << c.name;
                continue;
            }
            ASSERT_FALSE(left) << c.name;
            EXPECT_TRUE(left.error().description().contains(QStringLiteral("out of memory"))) << c.name;
            EXPECT_EQ(stored, before) << c.name;
            EXPECT_EQ(session.coordinator.currentProjectState.get(), current) << c.name;
            EXPECT_TRUE(current->hasUnsavedChanges) << c.name;
            EXPECT_EQ(alerts.received.size(), c.closes ? 1 : 0) << c.name;
        }
    }
}

TEST(ProjectCoordinator, AFailingAutosaveIsToldOnceUntilItSavesAgain)
{
    Session session;
    Alerts alerts(session.coordinator);
    const auto document = session.create(QStringLiteral("Auto"));
    ASSERT_TRUE(document);
    breakSaving(*document);
    for (int pass = 0; pass < 3; ++pass)
        nextAutosavePass(session);
    ASSERT_TRUE(spinUntil([&] { return session.clock.pendingTimerCount() >= 1; }));
    ASSERT_EQ(alerts.received.size(), 1);
    EXPECT_EQ(alerts.received[0].occasion, ProjectAlert::Occasion::autoSave);
    EXPECT_EQ(alerts.received[0].title(), QStringLiteral("Auto-Save Failed"));
    EXPECT_TRUE(document->hasUnsavedChanges);

    mendSaving(*document);
    nextAutosavePass(session);
    ASSERT_TRUE(spinUntil([&] { return !document->hasUnsavedChanges.get(); }));
    breakSaving(*document);
    nextAutosavePass(session);
    ASSERT_TRUE(spinUntil([&] { return alerts.received.size() == 2; }));
}

TEST(ProjectCoordinator, OpeningWithoutSomeLinkedMediaTellsTheUser)
{
    Session session;
    Alerts alerts(session.coordinator);
    const QUrl bundle = session.otherBundle(QStringLiteral("Damaged"));
    session.folder.write(QStringLiteral("Damaged.tsproj/mediaReferences.json"), "[{");
    ASSERT_TRUE(awaited(session.coordinator.openProject(bundle)));
    EXPECT_TRUE(session.coordinator.hasOpenProject());
    EXPECT_FALSE(session.coordinator.projectError.get());
    // The hand-made damage is also a file the last save did not write, which is told too.
    ASSERT_FALSE(alerts.received.empty());
    const auto media
        = std::find_if(alerts.received.begin(), alerts.received.end(), [](const ProjectAlert& alert) {
              return alert.error.kind == ProjectError::Kind::mediaReferencesUnreadable;
          });
    ASSERT_NE(media, alerts.received.end());
    EXPECT_EQ(media->occasion, ProjectAlert::Occasion::openedWithLoss);
}

} // namespace
} // namespace tessaroy::project
