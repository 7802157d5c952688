// What the window shows while a project opens: a slow open at the window's foot with "Cancel",
// which leaves the window where it was and the store ready for the next open; a quick one not at
// all.
#include "Account/AccountServiceSession.h"
#include "App/ProjectOpeningProgress.h"
#include "App/TessaroyApp.h"
#include "Project/ProjectBundle.h"
#include "Project/ProjectCoordinator.h"
#include "Project/ProjectManager.h"
#include "ShellFixture.h"
#include "Support/EventLoop.h"
#include "Views/Hub/ProjectBundleDialog.h"
#include "Views/Shell/ProgressStrip.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tessaroy::app {
namespace {

using test::ShellFixture;
using test::spinUntil;

void signIn(ShellFixture& fixture, TessaroyApp& tessaroy)
{
    auto signingIn = tessaroy.authManager().signInWithBrowser();
    ASSERT_FALSE(fixture.browserOpened.isEmpty());
    tessaroy.handleDeepLink(
        test::browserSignIn(fixture.service, fixture.browserOpened.last(), "ann@example.com"));
    ASSERT_TRUE(spinUntil([&] { return tessaroy.root() == TessaroyApp::Root::projectHub; }));
    ASSERT_TRUE(test::finish(std::move(signingIn)).value().has_value());
}

// A closed project whose scenes, chains and PTZ cameras hold 15 MB each, so checking and reading
// them takes the store a while.
void makeLargeProject(const ShellFixture& fixture, QUrl& bundle)
{
    project::ProjectManager store;
    const auto created
        = QCoro::waitFor(store.createProject(QStringLiteral("Big Show"), project::ProjectTemplate::blank,
            project::ProjectManifest::MediaPolicy::copy, QUrl::fromLocalFile(fixture.projects.path())));
    ASSERT_TRUE(created);
    bundle = *created->document->projectURL();
    QCoro::waitFor(store.closeProject(bundle));
    auto records = project::ProjectBundle::read(bundle.toLocalFile());
    ASSERT_TRUE(records);
    const QList<nlohmann::json> entries(3000, nlohmann::json {{"name", std::string(5000, 'x')}});
    records->production.scenes = records->production.effectChains = records->production.ptzCameras = entries;
    ASSERT_TRUE(project::ProjectBundle::write(bundle.toLocalFile(), *records));
}

TEST(ProjectOpening, ASlowOpenShowsItsStripAndItsCancelLeavesTheWindowWhereItWas)
{
    using namespace std::chrono_literals;
    ShellFixture fixture;
    auto tessaroy = fixture.start();
    tessaroy->showMainWindow();
    ASSERT_NO_FATAL_FAILURE(signIn(fixture, *tessaroy));
    project::ProjectCoordinator& coordinator = tessaroy->projectCoordinator();
    QUrl bundle;
    ASSERT_NO_FATAL_FAILURE(makeLargeProject(fixture, bundle));
    auto* strip
        = tessaroy->mainWindow()->findChild<views::ProgressStrip*>(QStringLiteral("projectOpeningStrip"));
    ASSERT_TRUE(strip);

    tessaroy->commands().action(QStringLiteral("Open Project..."))->trigger();
    views::ProjectBundleDialog* panel = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        panel = tessaroy->mainWindow()->findChild<views::ProjectBundleDialog*>();
        return panel && panel->isVisible();
    }));
    panel->selectFile(bundle.toLocalFile());
    panel->accept();
    ASSERT_TRUE(spinUntil([&] { return coordinator.openingProject.get().has_value(); }));
    EXPECT_FALSE(strip->isVisible()) << "an open that may yet be quick shows nothing";

    fixture.clock.advance(ProjectOpeningProgress::revealDelay);
    ASSERT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->text(), QStringLiteral("Opening Big Show…"));
    ASSERT_TRUE(strip->cancelButton()->isVisible());
    EXPECT_EQ(strip->cancelButton()->accessibleName(), QStringLiteral("Cancel"));
    strip->cancelButton()->click();

    ASSERT_TRUE(
        spinUntil([&] { return !coordinator.openingProject.get() && !coordinator.isLoadingProject; }));
    EXPECT_FALSE(coordinator.hasOpenProject());
    EXPECT_EQ(tessaroy->root(), TessaroyApp::Root::projectHub);
    EXPECT_FALSE(tessaroy->shellToast.get()) << "a cancel is no failure to report";
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->text(), QStringLiteral("Opening cancelled"));
    EXPECT_FALSE(strip->cancelButton()->isVisible());
    fixture.clock.advance(ProjectOpeningProgress::noticeDuration);
    EXPECT_FALSE(strip->isVisible());

    // The same bundle opens next time (the cancelled open let go of it), and an open done before
    // the delay never shows the strip.
    const auto opened = QCoro::waitFor(coordinator.openProject(bundle));
    ASSERT_TRUE(opened) << opened.error().description().toStdString();
    EXPECT_EQ(tessaroy->root(), TessaroyApp::Root::content);
    EXPECT_EQ(coordinator.currentProjectState.get()->production->scenes.size(), 3000);
    fixture.clock.advance(ProjectOpeningProgress::revealDelay);
    EXPECT_FALSE(strip->isVisible());
}

} // namespace
} // namespace tessaroy::app
