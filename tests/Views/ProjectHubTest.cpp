/*
 * Runs the project hub against a stored list of recent projects and real bundles on disk, and
 * checks what the user sees and what changes afterwards. Tests fill the list first, then build the
 * hub, then act through named child widgets, menu actions and dialogs. Opening, deleting and
 * duplicating finish later in the event loop, so the tests spin until the coordinator, the stored
 * list or the collected failures show the outcome. Two tests need no hub: one lays out a grid on
 * its own, the other builds single cards.
 */
#include "HubFixture.h"

#include "Platform/Time/ManualClock.h"
#include "Platform/Ui/AccessibleNames.h"
#include "Views/Hub/CloudProjectsSection.h"
#include "Views/Hub/ProjectBundleDialog.h"
#include "Views/Hub/ProjectCard.h"
#include "Views/Hub/ProjectGrid.h"
#include "Views/Hub/ProjectRow.h"
#include "Views/Style/TahoeDesign.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace tessaroy;
using test::spinUntil;

namespace {

class ProjectHubTest : public test::HubFixture {
protected:
    // Reads the titles from the labels, not from the entries, in the order in which Qt lists the
    // child widgets; the tests take that as the shown order. In list mode there are no cards and
    // the result is empty.
    QStringList cardTitles() const
    {
        QStringList titles;
        for (const views::ProjectCard* card : hub->findChildren<views::ProjectCard*>())
            titles.append(card->findChild<QLabel*>(QStringLiteral("projectTitle"))->text());
        return titles;
    }

    void chooseSort(const QString& text)
    {
        // Triggers the action without opening the menu. A text that matches no action changes
        // nothing, so a misspelt name shows up only as a wrong order afterwards.
        auto* menu = hub->findChild<QMenu*>(QStringLiteral("sortMenu"));
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                action->trigger();
        }
    }

    // The match is exact and counts case, unlike the hub's search. The result is null if no card
    // has the title, and the tests pass it on unchecked, so they look up only titles that are on
    // show.
    views::ProjectCard* card(const QString& title) const
    {
        for (views::ProjectCard* card : hub->findChildren<views::ProjectCard*>()) {
            if (card->project().title == title)
                return card;
        }
        return nullptr;
    }

    // Finds the action by its object name below the card, so no context menu has to be opened. The
    // action has to exist: the result is not checked for null.
    static void triggerMenuItem(QWidget* item, const char* actionName)
    {
        item->findChild<QAction*>(QString::fromLatin1(actionName))->trigger();
    }

    // Null until the hub has made the box. A box that was cancelled may still be found, so callers
    // also wait for it to be visible.
    QMessageBox* confirmation() const
    {
        return hub->findChild<QMessageBox*>(QStringLiteral("deleteProjectConfirmation"));
    }

    // Read once per test, so that offsets such as -10 and -20 s give a fixed order however long
    // the set-up takes.
    const QDateTime now = QDateTime::currentDateTimeUtc();
};

TEST_F(ProjectHubTest, SearchesTitlesIgnoringCaseAndSortsByNameOrDate)
{
    // The bundle need not exist for an entry to be listed. The entries are stored in another order
    // than their dates, so the first check can only pass if the hub sorts.
    const QUrl nowhere = QUrl::fromLocalFile(QStringLiteral("/nowhere.tsproj"));
    addEntry(QUuid::createUuid(), QStringLiteral("banana Show"), nowhere, now.addSecs(-10));
    addEntry(QUuid::createUuid(), QStringLiteral("Apple News"), nowhere, now.addSecs(-30));
    addEntry(QUuid::createUuid(), QStringLiteral("apple news"), nowhere, now.addSecs(-20));
    addEntry(QUuid::createUuid(), QStringLiteral("Cherry Cast"), nowhere, now.addSecs(-40));
    makeHub();
    // On first display: by last open, newest first, as cards.
    EXPECT_EQ(cardTitles(), QStringList({"banana Show", "apple news", "Apple News", "Cherry Cast"}));
    EXPECT_EQ(hub->findChild<QLabel*>(QStringLiteral("projectCountBadge"))->text(), "4 projects");

    auto* search = hub->findChild<QLineEdit*>(QStringLiteral("projectSearchField"));
    EXPECT_EQ(search->placeholderText(), "Search projects...");
    // A lone blank filters nothing out. The last row is part of every entry's path but of no
    // title, so it shows that paths are not searched.
    const struct {
        const char* typed;
        QStringList shown;
    } searches[] = {
        {"APPLE", {"apple news", "Apple News"}},
        {"apple", {"apple news", "Apple News"}},
        {" ", {"banana Show", "apple news", "Apple News", "Cherry Cast"}},
        {"tsproj", {}},
    };
    for (const auto& [typed, shown] : searches) {
        search->clear();
        QTest::keyClicks(search, QString::fromUtf8(typed));
        EXPECT_EQ(cardTitles(), shown) << typed;
    }
    // No match: no section at all, not an empty one.
    EXPECT_EQ(hub->findChild<QWidget*>(QStringLiteral("projectSection")), nullptr);
    // The last search found nothing. Typing a letter and deleting it again empties the field by
    // keys, which has to bring all four cards back.
    search->clear();
    QTest::keyClick(search, Qt::Key_Backspace);
    QTest::keyClicks(search, QStringLiteral("a"));
    QTest::keyClick(search, Qt::Key_Backspace);
    EXPECT_EQ(cardTitles().size(), 4);

    const struct {
        const char* sort;
        QStringList order;
    } sorts[] = {
        // Case does not count, and titles equal but for case keep their stored order.
        {"Name", {"apple news", "Apple News", "banana Show", "Cherry Cast"}},
        {"Date Created", {"banana Show", "apple news", "Apple News", "Cherry Cast"}},
        {"Date Modified", {"banana Show", "apple news", "Apple News", "Cherry Cast"}},
    };
    for (const auto& [sort, order] : sorts) {
        chooseSort(QString::fromUtf8(sort));
        EXPECT_EQ(cardTitles(), order) << sort;
    }
    // Search and sort work together: the two hits come in name order, and the badge counts the
    // entries shown, not the four stored.
    chooseSort(QStringLiteral("Name"));
    search->setText(QString());
    QTest::keyClicks(search, QStringLiteral("news"));
    EXPECT_EQ(cardTitles(), QStringList({"apple news", "Apple News"}));
    EXPECT_EQ(hub->findChild<QLabel*>(QStringLiteral("projectCountBadge"))->text(), "2 projects");

    // The switch to rows keeps the search, so two rows appear and no card is left.
    QTest::mouseClick(hub->findChild<QToolButton*>(QStringLiteral("listViewModeButton")), Qt::LeftButton);
    EXPECT_TRUE(cardTitles().isEmpty());
    EXPECT_EQ(hub->findChildren<views::ProjectRow*>().size(), 2);
}

TEST_F(ProjectHubTest, GridColumnsFollowTheWidth)
{
    QList<project::RecentProject> entries;
    // Five entries need a second row even at four columns.
    for (int i = 0; i < 5; ++i)
        entries.append(project::RecentProject(QUuid::createUuid(), QStringLiteral("Show %1").arg(i), QUrl()));
    // The widths sit on both sides of each step. A card is at least 280 wide with gaps of 16, so
    // two columns need 2 * 280 + 16 = 576 and three need 3 * 280 + 2 * 16 = 872.
    const struct {
        int widthPixels;
        int columns;
    } widths[] = {{300, 1}, {575, 1}, {576, 2}, {600, 2}, {871, 2}, {872, 3}, {1168, 4}};
    for (const auto& [widthPixels, columns] : widths) {
        views::ProjectGrid grid(entries, {});
        grid.resize(widthPixels, 1000);
        grid.show();
        // Geometry is read only once the window is exposed, when the layout has placed the cards.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        EXPECT_EQ(grid.columnCount(), columns) << widthPixels;
        // A scrolling column gives a section at least its minimum: the grid's is no more than its
        // rows at this width, or the hub shows empty room under it.
        EXPECT_LE(grid.minimumSizeHint().height(), grid.heightForWidth(widthPixels)) << widthPixels;
        const auto cards = grid.findChildren<views::ProjectCard*>();
        // The gaps come off first and the rest is divided in whole pixels: at 871 with two
        // columns, (871 - 16) / 2 gives 427 and one pixel is left over.
        const int expectedWidth = (widthPixels - (columns - 1) * 16) / columns;
        for (const views::ProjectCard* card : cards)
            EXPECT_EQ(card->width(), expectedWidth) << widthPixels;
        // With a single column the second card lies below the first, so there is no step sideways
        // to measure.
        if (columns > 1) {
            EXPECT_EQ(cards[1]->x() - cards[0]->x(), expectedWidth + 16) << widthPixels;
        }
    }
}

TEST_F(ProjectHubTest, CardShowsOnlyTheDetailsTheEntryCarries)
{
    project::RecentProject bare(QUuid::createUuid(), QStringLiteral("Bare"), QUrl());
    project::RecentProject full = bare;
    full.title = QStringLiteral("Full");
    // No image exists at this path, so the card has to fall back to the same label as one without
    // a path.
    full.thumbnailPath = QStringLiteral("/missing/thumbnail.png");
    // Fractions are cut off, not rounded: 640.9 shows as 640 and 29.97 as 29. The duration is in
    // minutes and seconds without hours: 3725 = 62 * 60 + 5 gives 62:05.
    full.resolution = QSizeF(640.9, 360.0);
    full.frameRate = 29.97;
    full.duration = 3725;
    // A duration without the other details is not shown.
    project::RecentProject durationOnly = bare;
    durationOnly.duration = 5;
    for (const auto& [entry, badge, rate, duration] : {std::tuple {bare, "", "", ""},
             std::tuple {full, "640×360", "29 fps", "62:05"}, std::tuple {durationOnly, "", "", ""}}) {
        views::ProjectCard card(entry, {});
        // A label that was not created reads as empty text, so the expected "" covers both an
        // absent label and an empty one.
        const auto text = [&](const char* name) {
            const auto* label = card.findChild<QLabel*>(QString::fromLatin1(name));
            return label ? label->text() : QString();
        };
        EXPECT_EQ(text("noPreviewLabel"), "No Preview") << entry.title.toStdString();
        EXPECT_EQ(text("resolutionBadge"), QString::fromUtf8(badge));
        EXPECT_EQ(text("frameRateLabel"), rate);
        EXPECT_EQ(text("durationLabel"), duration);
    }
    // The badge lies on the table's grey at a fifth.
    views::ProjectCard card(full, {});
    const auto* badge = card.findChild<QLabel*>(QStringLiteral("resolutionBadge"));
    ASSERT_NE(badge, nullptr);
    // The name with alpha is compared because the plain colour name would leave the opacity
    // unchecked.
    EXPECT_TRUE(badge->styleSheet().contains(
        views::TahoeDesign::withOpacity(views::TahoeDesign::SystemColors::gray, 0.2).name(QColor::HexArgb)));
}

TEST_F(ProjectHubTest, DeleteFromACardAsksThenMovesTheBundleToTheTrash)
{
    const project::RecentProject kept = addProject(QStringLiteral("Kept Show"), now.addSecs(-60));
    const project::RecentProject doomed = addProject(QStringLiteral("Old Show"), now);
    makeHub();
    const QString bundle = doomed.projectURL.toLocalFile();

    // Cancelling leaves everything as it was.
    triggerMenuItem(card(QStringLiteral("Old Show")), "deleteProjectAction");
    ASSERT_TRUE(spinUntil([&] { return confirmation() && confirmation()->isVisible(); }));
    QTest::mouseClick(
        confirmation()->findChild<QPushButton*>(QStringLiteral("cancelDeleteButton")), Qt::LeftButton);
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives a
    // deletion started by mistake time to show.
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(QFileInfo::exists(bundle));
    EXPECT_EQ(storedList().size(), 2);

    // The card is looked up again instead of keeping the earlier pointer, as the hub may have
    // rebuilt its cards.
    triggerMenuItem(card(QStringLiteral("Old Show")), "deleteProjectAction");
    ASSERT_TRUE(spinUntil([&] { return confirmation() && confirmation()->isVisible(); }));
    auto* confirm = confirmation()->findChild<QPushButton*>(QStringLiteral("confirmDeleteButton"));
    EXPECT_EQ(confirm->text(), "Move to Trash");
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return cardTitles() == QStringList({"Kept Show"}); }));
    EXPECT_FALSE(QFileInfo::exists(bundle));
    // The check goes down to the manifest inside the bundle, so it proves that the folder arrived
    // with its content and not just that a name appeared.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Trash/files/Old Show.tsproj/manifest.json");
    EXPECT_TRUE(QFileInfo::exists(trash)) << trash.toStdString();
    // The trash of a throw-away home, never the developer's.
    EXPECT_TRUE(trash.startsWith(QDir::homePath() + '/')) << trash.toStdString();
    EXPECT_TRUE(QDir::homePath().startsWith(QDir::tempPath() + '/')) << QDir::homePath().toStdString();
    // The entry leaves the stored list as well, and the one that remains is identified by its id,
    // not its title.
    ASSERT_EQ(storedList().size(), 1);
    EXPECT_EQ(storedList().front().projectId, kept.projectId);
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(ProjectHubTest, RefusesToDeleteOrOpenAFolderThatIsNoProject)
{
    // A stored list edited by hand can point anywhere.
    const QString plain = workspace.filePath(QStringLiteral("Documents.tsproj"));
    ASSERT_TRUE(QDir().mkpath(plain));
    addEntry(QUuid::createUuid(), QStringLiteral("Not A Project"), QUrl::fromLocalFile(plain), now);
    makeHub();

    triggerMenuItem(card(QStringLiteral("Not A Project")), "deleteProjectAction");
    ASSERT_TRUE(spinUntil([&] { return confirmation() && confirmation()->isVisible(); }));
    QTest::mouseClick(
        confirmation()->findChild<QPushButton*>(QStringLiteral("confirmDeleteButton")), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !failures.isEmpty(); }));
    // Taking the message out empties the list again, so the wait after the click below sees only
    // the failure to open.
    EXPECT_EQ(failures.takeFirst(),
        "Failed to delete project: Invalid project structure: Missing required file: manifest.json");
    EXPECT_TRUE(QFileInfo::exists(plain));
    // A refused deletion keeps the entry too, and so does the refused opening below.
    EXPECT_EQ(storedList().size(), 1);

    QTest::mouseClick(card(QStringLiteral("Not A Project")), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !failures.isEmpty(); }));
    EXPECT_TRUE(failures.takeFirst().startsWith("Failed to open project: "));
    EXPECT_FALSE(coordinator.hasOpenProject());
    EXPECT_EQ(storedList().size(), 1);
}

TEST_F(ProjectHubTest, TwoQuickClicksOpenTheProjectOnceWithoutAFailure)
{
    // Despite its title this entry was opened last, so it leads the list. That makes the later
    // move of the other one to the front visible.
    addProject(QStringLiteral("Older"), now);
    const project::RecentProject wanted = addProject(QStringLiteral("Evening Show"), now.addDays(-2));
    makeHub();
    EXPECT_EQ(storedList().front().title, "Older");
    views::ProjectCard* target = card(QStringLiteral("Evening Show"));
    QTest::mouseClick(target, Qt::LeftButton);
    // No events are processed by the test between the two clicks, so the second can arrive while
    // the first is still loading. It must neither start another load nor report an error.
    QTest::mouseClick(target, Qt::LeftButton);
    // An open project alone is not enough: the loading flag has to be cleared too before the state
    // is read.
    ASSERT_TRUE(spinUntil([&] { return coordinator.hasOpenProject() && !coordinator.isLoadingProject; }));
    EXPECT_EQ(coordinator.currentProjectState.get()->manifest->projectId, wanted.projectId);
    // The list may be saved after the project is open, so this is waited for separately.
    ASSERT_TRUE(spinUntil([&] { return storedList().front().projectId == wanted.projectId; }));
    EXPECT_GT(storedList().front().lastOpenedAt, wanted.lastOpenedAt);
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(ProjectHubTest, TheOpenPanelTakesOnlyABundleAndLeavesTheRecentListAlone)
{
    const project::RecentProject stored = addProject(QStringLiteral("On Disk"), now);
    const QString bundle = stored.projectURL.toLocalFile();
    // The list is emptied while the bundle stays on disk. The check at the end can then tell
    // whether opening through the panel adds an entry.
    project::RecentProjectsManager(defaults).clearRecentProjects();
    makeHub();
    QTest::mouseClick(hub->findChild<QPushButton*>(QStringLiteral("openProjectButton")), Qt::LeftButton);
    views::ProjectBundleDialog* panel = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        panel = hub->findChild<views::ProjectBundleDialog*>(QStringLiteral("openProjectDialog"));
        return panel && panel->isVisible();
    }));
    EXPECT_FALSE(hub->model().showingNewProjectSheet);

    // A plain folder is entered, not opened.
    panel->setDirectory(workspace.path());
    panel->selectFile(folder());
    panel->accept();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(QDir(panel->directory()).absolutePath(), QDir(folder()).absolutePath());

    // The bundle is a folder as well, but here accepting opens it instead of entering it.
    panel->selectFile(bundle);
    panel->accept();
    ASSERT_TRUE(spinUntil([&] { return coordinator.hasOpenProject() && !coordinator.isLoadingProject; }));
    EXPECT_EQ(coordinator.currentProjectState.get()->manifest->projectId, stored.projectId);
    EXPECT_FALSE(hub->model().showingOpenPanel);
    EXPECT_TRUE(storedList().isEmpty());
}

TEST_F(ProjectHubTest, DuplicateFromARowOpensTheCopyUnderTheChosenName)
{
    const project::RecentProject source = addProject(QStringLiteral("Late Show"), now);
    makeHub();
    // The duplicate button looked for below belongs to a row, and rows exist only in list mode.
    QTest::mouseClick(hub->findChild<QToolButton*>(QStringLiteral("listViewModeButton")), Qt::LeftButton);
    auto* row = hub->findChild<views::ProjectRow*>(QStringLiteral("projectRow"));
    ASSERT_NE(row, nullptr);
    row->findChild<QPushButton*>(QStringLiteral("duplicateProjectButton"))->click();
    QFileDialog* panel = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        panel = hub->findChild<QFileDialog*>(QStringLiteral("duplicateProjectDialog"));
        return panel && panel->isVisible();
    }));
    EXPECT_EQ(panel->windowTitle(), "Duplicate Project");
    EXPECT_EQ(panel->labelText(QFileDialog::Accept), "Duplicate");
    ASSERT_EQ(panel->selectedFiles().size(), 1);
    // The panel suggests the source's title with " Copy" added and without the suffix.
    EXPECT_EQ(QFileInfo(panel->selectedFiles().front()).fileName(), "Late Show Copy");
    panel->selectFile(folder() + QStringLiteral("/Late Show Copy.tsproj"));
    // QFileDialog makes accept protected while QDialog has it public. The cast only gives access:
    // the call is virtual and still runs the file dialog's own version.
    static_cast<QDialog*>(panel)->accept();
    ASSERT_TRUE(spinUntil([&] { return coordinator.hasOpenProject() && !coordinator.isLoadingProject; }));
    const auto copy = coordinator.currentProjectState.get();
    // The suffix chosen with the file name does not become part of the title, and the copy gets an
    // id of its own.
    EXPECT_EQ(copy->manifest->title, "Late Show Copy");
    EXPECT_NE(copy->manifest->projectId, source.projectId);
    EXPECT_EQ(copy->projectURL()->toLocalFile(), folder() + QStringLiteral("/Late Show Copy.tsproj"));
    // A duplicate leaves the recent list as it was.
    ASSERT_EQ(storedList().size(), 1);
    EXPECT_EQ(storedList().front().projectId, source.projectId);
    EXPECT_TRUE(failures.isEmpty());
}

TEST(ProjectHubActionsTest, DuplicateTitleIsWhatWasTypedBelowTheShownFolder)
{
    // What follows the shown folder is the title as a whole, less a .tsproj at the end:
    // "/shows/News 1/2 Copy.tsproj" gives "News 1/2 Copy". Another dot, as in "Late.Copy", is not
    // taken for a suffix.
    const struct {
        const char* chosen;
        const char* folder;
        const char* title;
    } cases[] = {
        {"/shows/Late Copy", "/shows", "Late Copy"},
        {"/shows/Late Copy.tsproj", "/shows", "Late Copy"},
        {"/shows/Late.Copy", "/shows", "Late.Copy"},
        // A "/" of the title is part of the title, not a folder to make.
        {"/shows/News 1/2 Copy", "/shows", "News 1/2 Copy"},
        {"/shows/News 1/2 Copy.tsproj", "/shows", "News 1/2 Copy"},
        // A path typed to somewhere else names that folder.
        {"/archive/Late Copy", "/archive", "Late Copy"},
    };
    for (const auto& c : cases) {
        const auto destination = views::ProjectHubActions::duplicateDestination(
            QStringLiteral("/shows"), QString::fromUtf8(c.chosen));
        EXPECT_EQ(destination.folder, c.folder) << c.chosen;
        EXPECT_EQ(destination.title, c.title) << c.chosen;
    }
}

TEST_F(ProjectHubTest, DuplicatingATitleWithASlashKeepsTheCopyBesideItsSource)
{
    addProject(QStringLiteral("News 1/2"), now);
    makeHub();
    triggerMenuItem(card(QStringLiteral("News 1/2")), "duplicateProjectAction");
    QFileDialog* panel = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        panel = hub->findChild<QFileDialog*>(QStringLiteral("duplicateProjectDialog"));
        return panel && panel->isVisible();
    }));
    // Accepts the suggested name untouched, so the slash comes from the source's title and not
    // from typing.
    static_cast<QDialog*>(panel)->accept();
    ASSERT_TRUE(spinUntil([&] { return coordinator.hasOpenProject() && !coordinator.isLoadingProject; }));
    const auto copy = coordinator.currentProjectState.get();
    EXPECT_EQ(copy->manifest->title, "News 1/2 Copy");
    // The manifest keeps the slash, while the file name has an underscore in its place. Taken as a
    // path, the title would have made a folder "News 1", which the next check rules out.
    EXPECT_EQ(copy->projectURL()->toLocalFile(), folder() + QStringLiteral("/News 1_2 Copy.tsproj"));
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("/News 1")));
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(ProjectHubTest, SignedInUsersSeeTheirAddressAndTheCloudSectionUnavailable)
{
    platform::ManualClock clock;
    // Set before the hub is built, so that the cloud section waits on this clock. Its loading
    // state then holds however long the sign-in takes in real time.
    scheduler = &clock;
    makeHub();
    // Signed out, the two sections are not merely hidden: they do not exist.
    EXPECT_EQ(hub->findChild<QWidget*>(QStringLiteral("userSection")), nullptr);
    EXPECT_EQ(hub->findChild<QWidget*>(QStringLiteral("cloudProjectsSection")), nullptr);

    const test::IssuedTokens tokens = test::signInAtService(service, "ann@example.com", "Ann");
    ASSERT_EQ(
        test::finish(authManager->signInWithToken(tokens.accessToken, tokens.userID, tokens.refreshToken)),
        true);
    auto* email = hub->findChild<QLabel*>(QStringLiteral("userEmail"));
    ASSERT_NE(email, nullptr);
    ASSERT_TRUE(spinUntil([&] { return email->isVisible(); }));
    EXPECT_EQ(email->text(), "ann@example.com");

    auto* cloud = hub->findChild<views::CloudProjectsSection*>(QStringLiteral("cloudProjectsSection"));
    ASSERT_NE(cloud, nullptr);
    // Requires the widget to exist; the section keeps all its parts and only switches which are
    // visible.
    const auto visible = [&](const char* name) {
        return cloud->findChild<QWidget*>(QString::fromLatin1(name))->isVisible();
    };
    // The first round is the load begun by signing in, the second the one begun by the retry
    // button at the end of the first. Each lasts 1500 ms: after 1499 it still runs, and one more
    // millisecond ends it.
    for (int load = 0; load < 2; ++load) {
        EXPECT_TRUE(cloud->isLoadingCloudProjects());
        EXPECT_TRUE(visible("cloudLoadingIndicator"));
        EXPECT_FALSE(visible("cloudRefreshButton"));
        EXPECT_FALSE(visible("cloudUnavailableView"));
        EXPECT_TRUE(visible("cloudProjectGrid"));
        clock.advance(std::chrono::milliseconds(1499));
        EXPECT_TRUE(cloud->isLoadingCloudProjects());
        clock.advance(std::chrono::milliseconds(1));
        EXPECT_TRUE(visible("cloudUnavailableView"));
        EXPECT_TRUE(visible("cloudRefreshButton"));
        EXPECT_FALSE(visible("cloudProjectGrid"));
        EXPECT_TRUE(cloud->cloudProjects().isEmpty());
        EXPECT_EQ(cloud->findChild<QLabel*>(QStringLiteral("cloudErrorDetail"))->text(),
            "Cloud sync is not yet implemented");
        QTest::mouseClick(cloud->findChild<QPushButton*>(QStringLiteral("cloudRetryButton")), Qt::LeftButton);
    }

    // The last round also ended with a retry, so the sign-out comes while a load is still pending,
    // and the section has to go all the same.
    authManager->signOut();
    ASSERT_TRUE(spinUntil([&] { return !hub->findChild<QWidget*>(QStringLiteral("userSection")); }));
    EXPECT_EQ(hub->findChild<QWidget*>(QStringLiteral("cloudProjectsSection")), nullptr);
}

TEST_F(ProjectHubTest, EveryControlIsNamedByItsText)
{
    addEntry(QUuid::createUuid(), QStringLiteral("Named"),
        QUrl::fromLocalFile(QStringLiteral("/nowhere.tsproj")), now);
    makeHub();
    platform::AccessibleNames::ensureAccessibleNames(hub.get());
    int named = 0;
    for (const QAbstractButton* button : hub->findChildren<QAbstractButton*>()) {
        // Buttons without text have nothing to compare with and are passed over. The count below
        // makes sure that the loop did check some.
        if (button->text().isEmpty())
            continue;
        EXPECT_EQ(button->accessibleName(), button->text());
        ++named;
    }
    EXPECT_GE(named, 4);
    EXPECT_EQ(hub->findChild<QToolButton*>(QStringLiteral("gridViewModeButton"))->accessibleName(), "Grid");
    // Cards are the view a new hub starts with.
    EXPECT_TRUE(hub->findChild<QToolButton*>(QStringLiteral("gridViewModeButton"))->isChecked());
}

} // namespace
