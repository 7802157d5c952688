/*
 * Runs the whole application against the local account service and checks what a user would meet:
 * the window's root, the menus, toasts, prompts and the way the program ends. Input goes in
 * through menu actions, deep links, dialog buttons and window closes, and results are read from
 * published properties and from widgets found by object name. Timers follow the fixture's manual
 * clock, while network and disk work needs the event loop, so the tests advance the one and spin
 * the other. Helpers at the top build projects, make saves fail and answer prompts.
 */
#include "Account/AccountServiceSession.h"
#include "App/DeepLinkArguments.h"
#include "App/TessaroyApp.h"
#include "Media/MediaManager.h"

#include "Platform/Log/LogCapture.h"
#include "Project/ProjectCoordinator.h"
#include "Project/ProjectManager.h"
#include "ShellFixture.h"
#include "Support/EventLoop.h"
#include "Views/Hub/ProjectBundleDialog.h"
#include "Views/Main/CollapsibleSection.h"
#include "Views/Main/ContentView.h"
#include "Views/Main/UnsavedChangesPrompt.h"
#include "Views/Shell/AccountWindowController.h"
#include "Views/Shell/MultiviewWindowController.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <QWindow>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>

using namespace tessaroy::app;
using tessaroy::test::ShellFixture;
using tessaroy::test::spinUntil;
using tessaroy::views::ToastType;
using tessaroy::views::UnsavedChangesPrompt;

namespace {

QStringList visibleItems(const QMenu* menu)
{
    // Separators become "-" and hidden items are left out, so one list comparison checks the
    // order, the grouping and the visibility of a menu together.
    QStringList items;
    for (const QAction* item : menu->actions()) {
        if (item->isVisible())
            items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    return items;
}

void expectRoot(
    const TessaroyApp& tessaroy, TessaroyApp::Root root, QSize minimumSize, const char* objectName)
{
    EXPECT_EQ(tessaroy.root(), root);
    EXPECT_EQ(tessaroy.mainWindow()->minimumSize(), minimumSize);
    // A null root ends this helper before the dereference below, but not the test that called it,
    // which goes on with its next line.
    ASSERT_NE(tessaroy.mainWindow()->root(), nullptr);
    EXPECT_EQ(tessaroy.mainWindow()->root()->objectName(), QString::fromLatin1(objectName));
}

// A blank project made current in the session.
std::shared_ptr<tessaroy::project::ProjectState> newProject(
    tessaroy::project::ProjectCoordinator& coordinator, const ShellFixture& fixture)
{
    // The creation is waited for to its end. A failure is only recorded here, because an assertion
    // that returns early needs a void function; callers therefore assert on the returned pointer.
    const auto created = QCoro::waitFor(coordinator.createNewProject(QStringLiteral("Late Show"),
        tessaroy::project::ProjectTemplate::blank, tessaroy::project::ProjectManifest::MediaPolicy::copy,
        QUrl::fromLocalFile(fixture.projects.path())));
    EXPECT_TRUE(created);
    return coordinator.currentProjectState.get();
}

// A level no file can hold: every save of the mixer fails, and the message says so.
const QString unwritable = QStringLiteral("mixer.json: Number is not finite (NaN) at levels.Master");

void breakSaving(tessaroy::project::ProjectState& document)
{
    // The bad level goes into a copy that is assigned back as a whole. Marking the document
    // unsaved comes last, so that a save has something to write and runs into the value.
    tessaroy::project::ProjectMixer mixer = document.mixer;
    mixer.levels.insert(QStringLiteral("Master"), std::numeric_limits<double>::quiet_NaN());
    document.mixer = mixer;
    document.markUnsaved();
}

// The prompt a failed save on the way out opened over the window, once it shows.
UnsavedChangesPrompt* promptOver(QWidget* window)
{
    UnsavedChangesPrompt* prompt = nullptr;
    // The search is repeated on each pass because the prompt is made only after the save has
    // failed. If it is never made, the wait runs out and null is returned, so callers must check
    // before use.
    spinUntil([&] {
        prompt = window->findChild<UnsavedChangesPrompt*>(QStringLiteral("unsavedChangesPrompt"));
        return prompt && prompt->isVisible();
    });
    return prompt;
}

// Runs the application's event loop as main() does, after `first`, until the application quits: 0. A
// quit that never comes ends the loop with 1 after a minute, so the test fails instead of hanging.
int runUntilQuit(const std::function<void()>& first = [] {})
{
    // The zero timer runs the callback inside exec(). A quit asked for before the loop runs would
    // have no loop to end and would be lost.
    QTimer::singleShot(0, qApp, first);
    // The watchdog is local, so it goes away when the loop returns and cannot end the loop of a
    // later call.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(std::chrono::minutes(1));
    return QApplication::exec();
}

void answer(QMessageBox* prompt, const QString& choice)
{
    // The button is found by its visible text, and its accessible name must be the same. The loop
    // is left right after the click, since a click may close the prompt and the list of buttons
    // should not be walked further.
    for (QAbstractButton* button : prompt->buttons()) {
        if (button->text() == choice) {
            EXPECT_EQ(button->accessibleName(), choice);
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << choice.toStdString();
}

// A recorder that toggles at once and says what it was asked.
struct TogglingRecordingService final : tessaroy::production::RecordingServiceInterface {
    void startOrStop(tessaroy::production::RecordingContainer container) override
    {
        // Starts and stops are both recorded, so the size counts calls, not recordings. One start
        // followed by one stop gives size 2, and the file is then named "Late Show 2.mov".
        containers.push_back(container);
        const bool stopping = isRecording;
        isRecording = !stopping;
        // As the recorder does: the file is named once it no longer records.
        if (stopping)
            outputURL
                = QUrl::fromLocalFile(QStringLiteral("/recordings/Late Show %1.mov").arg(containers.size()));
    }
    // Availability follows the program alone, even during a recording, so a test can empty the
    // program while recording and see what the command makes of it.
    void updateAvailability(bool isProgramActive) override { isRecordActionAvailable = isProgramActive; }

    std::vector<tessaroy::production::RecordingContainer> containers;
};

} // namespace

// Drives the record command through a recorder that the test controls. The checks follow the
// changes directly, without spinning the event loop, so the action has to be updated synchronously
// when a property changes.
TEST(TessaroyApp, RecordingMenuTogglesTheRecorderAndShowsItsNotices)
{
    ShellFixture fixture;
    auto owned = std::make_unique<TogglingRecordingService>();
    // The reference is taken before ownership moves into the application, and it may be used only
    // as long as the application keeps the service.
    TogglingRecordingService& service = *owned;
    auto tessaroy = fixture.start(std::nullopt, std::move(owned));
    QAction* record = tessaroy->commands().action(QStringLiteral("Start Recording"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    // The item follows the project, its production and the program as the service publishes them.
    EXPECT_FALSE(record->isEnabled());
    EXPECT_EQ(record->toolTip(), QStringLiteral("Open a project to record its program."));
    ASSERT_TRUE(newProject(tessaroy->projectCoordinator(), fixture));
    EXPECT_FALSE(record->isEnabled());
    EXPECT_EQ(record->toolTip(), QStringLiteral("The production is starting: record once it runs."));
    service.productionFailedToStart = true;
    EXPECT_EQ(record->toolTip(),
        QStringLiteral("The production couldn’t start: press Retry in the window to record."));
    service.setProductionManager(nullptr);
    service.productionFailedToStart = false;
    // The published flag is enough to move the tooltip on to the next missing thing, the program
    // source; this test needs no real production for that.
    service.hasProduction = true;
    EXPECT_FALSE(record->isEnabled());
    EXPECT_EQ(record->toolTip(), QStringLiteral("Put a source on program to record it."));
    service.updateAvailability(true);
    ASSERT_TRUE(record->isEnabled());

    record->trigger();
    // The action was looked up once under its first title. The same object changes its text, so
    // the pointer stays usable through the start and the stop.
    EXPECT_EQ(record->text(), QStringLiteral("Stop Recording"));
    // A program gone empty while recording leaves the stop there.
    service.updateAvailability(false);
    ASSERT_TRUE(record->isEnabled());
    record->trigger();
    EXPECT_EQ(record->text(), QStringLiteral("Start Recording"));
    // The program went empty during the recording. That did not block the stop, but it blocks a
    // new start as soon as the recording has ended.
    EXPECT_FALSE(record->isEnabled());
    // One call came from the start and one from the stop, so neither trigger was dropped or sent
    // twice.
    EXPECT_EQ(service.containers.size(), 2u);

    // The notice with true as its first value comes out as an error toast, its title and message
    // unchanged.
    service.notice = tessaroy::production::RecordingNotice {
        true, QStringLiteral("Cannot Record"), QStringLiteral("Program output is not active.")};
    ASSERT_TRUE(tessaroy->shellToast.get());
    EXPECT_EQ(tessaroy->shellToast.get()->type, ToastType::error);
    EXPECT_EQ(tessaroy->shellToast.get()->title, QStringLiteral("Cannot Record"));
    EXPECT_EQ(tessaroy->shellToast.get()->message, QStringLiteral("Program output is not active."));
}

// One walk from the sign-in screen to the hub, into a project, back to the hub and out again. The
// steps build on each other: the tokens, the stored session and the open project of one stage are
// what the next one checks, so their order cannot be changed freely.
TEST(TessaroyApp, RootAndMenusFollowSignInAndTheOpenProject)
{
    ShellFixture fixture;
    ASSERT_NE(fixture.service.port(), 0);
    auto tessaroy = fixture.start();
    AppCommands& commands = tessaroy->commands();

    expectRoot(*tessaroy, TessaroyApp::Root::signIn, {400, 650}, "signInView");
    EXPECT_EQ(visibleItems(commands.fileMenu()), QStringList {QStringLiteral("Quit")});
    EXPECT_EQ(commands.action(QStringLiteral("Quit"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(visibleItems(commands.helpMenu()), QStringList {QStringLiteral("Check for Updates...")});
    EXPECT_FALSE(commands.accountMenu()->menuAction()->isVisible());
    EXPECT_FALSE(commands.recordingMenu()->menuAction()->isVisible());
    EXPECT_FALSE(commands.virtualStudioMenu()->menuAction()->isVisible());
    EXPECT_FALSE(fixture.telemetry->sessionToken());

    // A genuine link that no sign-in started here waits for changes nothing: any page can send one.
    const QUrl link = fixture.signInLink();
    // The token is taken out of the link so that the log can be searched for its exact text.
    const QString accessToken = QUrlQuery(link).queryItemValue(QStringLiteral("access_token"));
    {
        tessaroy::platform::LogCapture log;
        tessaroy->handleDeepLink(link);
        EXPECT_TRUE(
            log.contains(u"Refused a sign-in link: no sign-in started in Tessaroy is waiting for it"));
        EXPECT_TRUE(log.contains(u"Deep link auth payload parsed for user: "));
        // The log may tell that a payload was parsed, but the token and the user id themselves
        // must not appear in it.
        EXPECT_FALSE(log.contains(accessToken));
        EXPECT_FALSE(log.contains(QUrlQuery(link).queryItemValue(QStringLiteral("user_id"))));
    }
    // The refused link leaves no trace: the window stays on the sign-in screen and no user is
    // written to the secret store.
    EXPECT_EQ(tessaroy->root(), TessaroyApp::Root::signIn);
    EXPECT_FALSE(
        fixture.secrets->stored(QStringLiteral("app.tessaroy.session"), QStringLiteral("current_user")));

    // A waiting sign-in ends with the refusal of a link that is no sign-in link, rather than hang.
    auto& auth = tessaroy->authManager();
    auto refused = auth.signInWithBrowser();
    tessaroy->handleDeepLink(QUrl(QStringLiteral("tessaroy://open?project=x")));
    const auto refusal = tessaroy::test::finish(std::move(refused));
    // There are two layers to check: the outer value tells that the sign-in came to an end, the
    // inner one whether it succeeded. Here it has to end and has to fail.
    ASSERT_TRUE(refusal && !*refusal);
    EXPECT_EQ(refusal->error().kind, tessaroy::account::OAuthError::Kind::invalidCallbackURL);
    EXPECT_FALSE(auth.isWaitingForBrowser());

    // The browser road: the page this instance opened, its form, and the link it comes back with.
    auto signIn = auth.signInWithBrowser();
    // The refused attempt opened a page of its own, so the list may hold more than one; last()
    // picks the page that belongs to the sign-in now waiting.
    ASSERT_FALSE(fixture.browserOpened.isEmpty());
    {
        tessaroy::platform::LogCapture log;
        const QUrl bound
            = tessaroy::test::browserSignIn(fixture.service, fixture.browserOpened.last(), "ann@example.com");
        tessaroy->handleDeepLink(bound);
        ASSERT_TRUE(spinUntil([&] { return tessaroy->root() == TessaroyApp::Root::projectHub; }));
        // The code that the browser link carries is kept out of the log as well.
        EXPECT_FALSE(log.contains(QUrlQuery(bound).queryItemValue(QStringLiteral("code"))));
    }
    ASSERT_TRUE(tessaroy::test::finish(std::move(signIn)).value().has_value());
    // Kept to compare with the telemetry's token, which is waited for below because it may arrive
    // after the root has changed.
    const QString signedInToken = auth.accessToken->value();
    expectRoot(*tessaroy, TessaroyApp::Root::projectHub, {1000, 700}, "projectHub");
    EXPECT_EQ(visibleItems(commands.fileMenu()),
        (QStringList {QStringLiteral("New Project..."), QStringLiteral("Open Project..."),
            QStringLiteral("-"), QStringLiteral("Project Hub..."), QStringLiteral("-"),
            QStringLiteral("Quit")}));
    EXPECT_TRUE(commands.accountMenu()->menuAction()->isVisible());
    EXPECT_EQ(visibleItems(commands.accountMenu()),
        (QStringList {QStringLiteral("Account..."), QStringLiteral("-"), QStringLiteral("Sign Out")}));
    EXPECT_FALSE(commands.recordingMenu()->menuAction()->isVisible());
    EXPECT_FALSE(commands.virtualStudioMenu()->menuAction()->isVisible());
    EXPECT_TRUE(spinUntil([&] { return fixture.telemetry->sessionToken() == signedInToken; }));
    EXPECT_TRUE(
        fixture.secrets->stored(QStringLiteral("app.tessaroy.session"), QStringLiteral("current_user")));

    // A save that fails is shown, not dropped.
    commands.saveCurrentProject();
    // No project is open on the hub, so this save has nothing to write and must report that as an
    // error.
    ASSERT_TRUE(spinUntil([&] { return tessaroy->shellToast.get().has_value(); }));
    EXPECT_EQ(tessaroy->shellToast.get()->type, ToastType::error);

    auto& coordinator = tessaroy->projectCoordinator();
    // The project is handed over as an object in memory, so this step needs no bundle on disk.
    coordinator.openProject(
        std::make_shared<tessaroy::project::ProjectState>(tessaroy::project::ProjectTemplate::news));
    ASSERT_TRUE(spinUntil([&] { return tessaroy->root() == TessaroyApp::Root::content; }));
    expectRoot(*tessaroy, TessaroyApp::Root::content, {1200, 680}, "contentView");
    EXPECT_EQ(visibleItems(commands.fileMenu()),
        (QStringList {QStringLiteral("New Project..."), QStringLiteral("Open Project..."),
            QStringLiteral("Close Project"), QStringLiteral("-"), QStringLiteral("Save Project"),
            QStringLiteral("-"), QStringLiteral("Collect Linked Media"), QStringLiteral("-"),
            QStringLiteral("Project Hub..."), QStringLiteral("-"), QStringLiteral("Quit")}));
    EXPECT_EQ(visibleItems(commands.helpMenu()),
        (QStringList {QStringLiteral("Check for Updates..."),
            QStringLiteral("External Display Setup Guide..."), QStringLiteral("Diagnostics")}));
    EXPECT_EQ(visibleItems(commands.helpMenu()->findChild<QMenu*>(QStringLiteral("diagnosticsMenu"))),
        (QStringList {QStringLiteral("Camera Connection Debug"), QStringLiteral("Camera Display Test"),
            QStringLiteral("Drop Catcher")}));
    // The guide comes from the production's output, whether or not its inspector section is open.
    const auto shownGuide = [] {
        // The guide is a window of its own, so it is searched for among the top-level widgets. A
        // hidden one does not count, which lets the same lookup tell whether it is on screen.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == u"externalDisplaySetupGuide" && widget->isVisible())
                return widget;
        // The cast gives both returns the same type, which a lambda without a declared return type
        // needs; a bare nullptr would not compile here.
        return static_cast<QWidget*>(nullptr);
    };
    const auto* content = tessaroy->mainWindow()->findChild<tessaroy::views::ContentView*>();
    ASSERT_TRUE(content);
    // The production is built while the event loop runs, after the content view is already shown.
    // The guide belongs to the production's output, so the command has to wait until there is a
    // manager.
    ASSERT_TRUE(spinUntil([content] { return content->productionManager() != nullptr; }));
    // The count proves that the section was found and closed. If its title changed, the loop would
    // match nothing and the check below would no longer cover the collapsed case.
    int collapsed = 0;
    for (auto* section : tessaroy->mainWindow()->findChildren<tessaroy::views::CollapsibleSection*>())
        if (section->title() == u"Output Mapping") {
            section->setExpanded(false);
            ++collapsed;
        }
    EXPECT_EQ(collapsed, 1);
    commands.action(QStringLiteral("External Display Setup Guide..."))->trigger();
    ASSERT_TRUE(spinUntil([&] { return shownGuide() != nullptr; }));
    shownGuide()->close();
    // Without a recorder the item is there, with its key, but disabled and says why.
    ASSERT_TRUE(commands.recordingMenu()->menuAction()->isVisible());
    EXPECT_TRUE(commands.virtualStudioMenu()->menuAction()->isVisible());
    QAction* record = commands.action(QStringLiteral("Start Recording"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_FALSE(record->isEnabled());
    EXPECT_TRUE(record->toolTip().endsWith(QStringLiteral("Not available yet.")));
    // An active program is not enough: the missing recorder outranks it, and the action stays
    // disabled.
    tessaroy->recordingService().updateAvailability(true);
    EXPECT_FALSE(record->isEnabled());

    commands.action(QStringLiteral("Project Hub..."))->trigger();
    ASSERT_TRUE(spinUntil([&] { return tessaroy->root() == TessaroyApp::Root::projectHub; }));
    expectRoot(*tessaroy, TessaroyApp::Root::projectHub, {1000, 700}, "projectHub");

    // A restart finds the stored session and opens on the hub.
    {
        // A second application runs beside the first on the same secret store. It is gone at the
        // end of this block, before the first one signs out and clears the stored user.
        auto restarted = fixture.start();
        EXPECT_EQ(restarted->root(), TessaroyApp::Root::projectHub);
    }

    commands.action(QStringLiteral("Sign Out"))->trigger();
    ASSERT_TRUE(spinUntil([&] { return tessaroy->root() == TessaroyApp::Root::signIn; }));
    expectRoot(*tessaroy, TessaroyApp::Root::signIn, {400, 650}, "signInView");
    EXPECT_EQ(visibleItems(commands.fileMenu()), QStringList {QStringLiteral("Quit")});
    EXPECT_FALSE(commands.accountMenu()->menuAction()->isVisible());
    EXPECT_TRUE(spinUntil([&] { return !fixture.telemetry->sessionToken(); }));
    // The token and the stored user are waited for separately, since the sign-in screen may show
    // before either has been cleared.
    EXPECT_TRUE(spinUntil([&] {
        return !fixture.secrets->stored(
            QStringLiteral("app.tessaroy.session"), QStringLiteral("current_user"));
    }));
}

// Sends unreadable or foreign links to a waiting sign-in and expects the precise reason back. A
// refusal ends the sign-in, so the loop starts a new one for each row, with a new page and its
// state.
TEST(TessaroyApp, ASignInLinkItCannotReadEndsTheSignInWithTheReadersReason)
{
    ShellFixture fixture;
    auto tessaroy = fixture.start();
    auto& auth = tessaroy->authManager();
    // The rows hold only what follows the genuine state in the link. In the fourth, %0D%0A stands
    // for a line break inside the token. The last adds a second state, giving
    // "state=<own>&state=another", which is refused although the right one comes first.
    const struct {
        const char* query;
        const char* refusal;
    } cases[] = {
        {"", "Missing access token or user ID in callback"},
        {"&access_token=&user_id=u", "Missing access token or user ID in callback"},
        {"&access_token=a", "Missing access token or user ID in callback"},
        // The checks of the link stay: its characters, and whose it is.
        {"&access_token=a%0D%0AHost:%20x&user_id=u", "Invalid callback URL format"},
        {"&state=another", "The sign-in link does not belong to the sign-in started here"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.query);
        auto signIn = auth.signInWithBrowser();
        ASSERT_FALSE(fixture.browserOpened.isEmpty());
        // The state comes from the page just opened, so the link is tied to this sign-in and the
        // first four rows are refused for their other contents, not for a foreign state.
        const QString state = QUrlQuery(fixture.browserOpened.last()).queryItemValue(QStringLiteral("state"));
        tessaroy->handleDeepLink(
            QUrl(QStringLiteral("tessaroy://auth?state=%1%2").arg(state, QString::fromUtf8(entry.query))));
        const auto refusal = tessaroy::test::finish(std::move(signIn));
        // The sign-in must have finished, and finished with an error; only then may error() be
        // read.
        ASSERT_TRUE(refusal && !*refusal);
        EXPECT_EQ(refusal->error().errorDescription(), QString::fromUtf8(entry.refusal));
        EXPECT_FALSE(auth.isWaitingForBrowser());
    }
    EXPECT_EQ(tessaroy->root(), TessaroyApp::Root::signIn);
}

TEST(TessaroyApp, OpenProjectTakesOnlyAProjectBundle)
{
    ShellFixture fixture;
    auto tessaroy = fixture.start();
    auto signIn = tessaroy->authManager().signInWithBrowser();
    ASSERT_FALSE(fixture.browserOpened.isEmpty());
    tessaroy->handleDeepLink(
        tessaroy::test::browserSignIn(fixture.service, fixture.browserOpened.last(), "ann@example.com"));
    ASSERT_TRUE(spinUntil([&] { return tessaroy->root() == TessaroyApp::Root::projectHub; }));
    ASSERT_TRUE(tessaroy::test::finish(std::move(signIn)).value().has_value());
    // A separate store makes the project and closes it again, so the application has to open it
    // from disk and does not find it already open in its own session.
    tessaroy::project::ProjectManager store;
    const auto created = QCoro::waitFor(store.createProject(QStringLiteral("Late Show"),
        tessaroy::project::ProjectTemplate::blank, tessaroy::project::ProjectManifest::MediaPolicy::copy,
        QUrl::fromLocalFile(fixture.projects.path())));
    ASSERT_TRUE(created);
    const auto document = created->document;
    // The opened project is a different object from this document, so the two are compared by
    // their id at the end.
    const QUuid projectId = document->manifest->projectId;
    QCoro::waitFor(store.closeProject(*document->projectURL()));
    const QString plainFolder = fixture.projects.path() + QStringLiteral("/Footage");
    ASSERT_TRUE(QDir().mkpath(plainFolder));

    tessaroy->commands().action(QStringLiteral("Open Project..."))->trigger();
    tessaroy::views::ProjectBundleDialog* panel = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        panel = tessaroy->mainWindow()->findChild<tessaroy::views::ProjectBundleDialog*>();
        return panel && panel->isVisible();
    }));
    // A folder that is no project is gone into, not opened.
    panel->setDirectory(fixture.projects.path());
    // Accepting a plain folder must leave the dialog on screen and open nothing. The same dialog
    // is then used for the real bundle, which shows that the detour did it no harm.
    panel->selectFile(plainFolder);
    panel->accept();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(tessaroy->projectCoordinator().hasOpenProject());

    panel->selectFile(document->projectURL()->toLocalFile());
    panel->accept();
    ASSERT_TRUE(spinUntil([&] { return tessaroy->root() == TessaroyApp::Root::content; }));
    EXPECT_EQ(tessaroy->projectCoordinator().currentProjectState.get()->manifest->projectId, projectId);
}

// Breaks the document first and then lets the autosave find it, with no command from the user. The
// failure has to reach the window without being asked for.
TEST(TessaroyApp, ASaveTheSessionMadeOnItsOwnThatFailsIsShown)
{
    using namespace std::chrono_literals;
    ShellFixture fixture;
    auto tessaroy = fixture.start();
    auto& coordinator = tessaroy->projectCoordinator();
    const auto document = newProject(coordinator, fixture);
    ASSERT_TRUE(document);
    breakSaving(*document);

    // The autosave pass, five seconds on.
    fixture.clock.advance(5s);
    // Advancing the manual clock only starts the autosave at once instead of after a real wait;
    // the save itself still needs the event loop before its toast can appear.
    ASSERT_TRUE(spinUntil([&] { return tessaroy->shellToast.get().has_value(); }));
    EXPECT_EQ(tessaroy->shellToast.get()->type, ToastType::error);
    EXPECT_EQ(tessaroy->shellToast.get()->title, QStringLiteral("Auto-Save Failed"));
    EXPECT_TRUE(tessaroy->shellToast.get()->message->contains(unwritable));
    EXPECT_TRUE(tessaroy->shellToast.get()->message->endsWith(
        QStringLiteral("Your changes are kept in the open project.")));
    // A failed autosave drops nothing: the same document stays current and still counts as
    // unsaved, so a later save can try again.
    EXPECT_EQ(coordinator.currentProjectState.get(), document);
    EXPECT_TRUE(document->hasUnsavedChanges);
}

// Closing a project whose save fails asks first, naming what could not be saved and what closing
// would lose; "Cancel" keeps the project open with its edits, "Close Anyway" closes it.
TEST(TessaroyApp, ClosingAfterAFailedSaveAsksBeforeDroppingTheChanges)
{
    ShellFixture fixture;
    auto tessaroy = fixture.start();
    auto& coordinator = tessaroy->projectCoordinator();
    const auto document = newProject(coordinator, fixture);
    ASSERT_TRUE(document);
    breakSaving(*document);
    QAction* close = tessaroy->commands().action(QStringLiteral("Close Project"));

    close->trigger();
    UnsavedChangesPrompt* prompt = promptOver(tessaroy->mainWindow());
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Close Without Saving?"));
    EXPECT_TRUE(prompt->text().contains(unwritable));
    EXPECT_TRUE(prompt->informativeText().startsWith(
        QStringLiteral("If you close now, the changes made since the last complete save (")));
    // The prompt already gives the reason for the failed save, so it is not repeated as a toast.
    EXPECT_FALSE(tessaroy->shellToast.get().has_value());
    answer(prompt, QStringLiteral("Cancel"));
    // The first prompt has to be gone before the project is closed again; otherwise the next
    // search could return the old prompt instead of the new one.
    ASSERT_TRUE(spinUntil([&] { return !tessaroy->mainWindow()->findChild<UnsavedChangesPrompt*>(); }));
    EXPECT_EQ(coordinator.currentProjectState.get(), document);
    EXPECT_TRUE(document->hasUnsavedChanges);

    close->trigger();
    prompt = promptOver(tessaroy->mainWindow());
    ASSERT_TRUE(prompt);
    // This choice closes the project although its save failed, so the wait is for the hub to show
    // rather than for the document to become saved.
    answer(prompt, QStringLiteral("Close Anyway"));
    ASSERT_TRUE(spinUntil([&] { return coordinator.showingProjectHub.get(); }));
    EXPECT_FALSE(coordinator.hasOpenProject());
}

// Closing the project while it records asks first: "Cancel" keeps both going; "Stop Recording and
// Close" stops the recording, says where its file went and closes the project.
TEST(TessaroyApp, ClosingTheProjectWhileRecordingAsksFirstAndSaysWhereTheFileWent)
{
    ShellFixture fixture;
    auto owned = std::make_unique<TogglingRecordingService>();
    TogglingRecordingService& service = *owned;
    auto tessaroy = fixture.start(std::nullopt, std::move(owned));
    auto& coordinator = tessaroy->projectCoordinator();
    ASSERT_TRUE(newProject(coordinator, fixture));
    // The recording is started directly on the service, not through the menu. This is its first
    // call, so the stop that closing brings is the second.
    service.startOrStop(tessaroy::production::RecordingContainer::mov);
    QAction* close = tessaroy->commands().action(QStringLiteral("Close Project"));
    // Returns the question once it is visible, or what the last search found when the wait runs
    // out, so a null result must be checked before the text is read.
    const auto question = [&] {
        QMessageBox* shown = nullptr;
        spinUntil([&] {
            shown = tessaroy->mainWindow()->findChild<QMessageBox*>(
                QStringLiteral("recordingInProgressPrompt"));
            return shown && shown->isVisible();
        });
        return shown;
    };

    close->trigger();
    QMessageBox* asked = question();
    ASSERT_TRUE(asked);
    EXPECT_TRUE(asked->text().startsWith(QStringLiteral("Recording in progress.")));
    answer(asked, QStringLiteral("Cancel"));
    // A cancel changes nothing that could be waited for. The short spin gives a wrong close or
    // stop time to happen before the two checks.
    tessaroy::test::spinFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(coordinator.hasOpenProject());
    EXPECT_TRUE(service.isRecording);

    close->trigger();
    asked = question();
    ASSERT_TRUE(asked);
    answer(asked, QStringLiteral("Stop Recording and Close"));
    ASSERT_TRUE(spinUntil([&] { return !coordinator.hasOpenProject(); }));
    EXPECT_FALSE(service.isRecording);
    ASSERT_TRUE(tessaroy->shellToast.get());
    EXPECT_EQ(tessaroy->shellToast.get()->title, QStringLiteral("Recording Saved"));
    // The 2 is the recorder's count of calls: the start above and the stop made by closing. A file
    // name in the toast also shows that it was read after the stop had set it.
    EXPECT_EQ(tessaroy->shellToast.get()->message, QStringLiteral("Saved to /recordings/Late Show 2.mov"));
}

// Quitting with unsaved changes saves them first and quits once they are on disk; when that save
// fails the user is told what would be lost and quits only on "Quit Without Saving". The window is
// closed as the window manager closes it, with other windows of the application still open: the
// application ends all the same.
TEST(TessaroyApp, ClosingTheMainWindowSavesFirstThenQuitsWhateverElseIsOpen)
{
    // Both rounds begin alike, with an unsaved change and a refused close. They part at the save:
    // the first quits by itself, the second has to ask and is tried with both answers.
    for (const bool saves : {true, false}) {
        SCOPED_TRACE(saves ? "saves" : "cannot save");
        ShellFixture fixture;
        auto tessaroy = fixture.start();
        const auto document = newProject(tessaroy->projectCoordinator(), fixture);
        ASSERT_TRUE(document);
        tessaroy::project::ProjectRouting routing = document->routing;
        // An ordinary change that can be written, so the first round has something real to save.
        // The second round adds the level that cannot be written on top of it.
        routing.previewProgramMapping.transitionDuration = 2.5;
        document->routing = routing;
        document->markUnsaved();
        if (!saves)
            breakSaving(*document);
        QMainWindow* window = tessaroy->mainWindow();
        window->show();
        // With the pop-out and the account window open, the main window is not the last one, so
        // Qt's own quit on the last closed window cannot be what ends the application.
        tessaroy::views::MultiviewWindowController::shared().show(new QWidget, [] {});
        tessaroy::views::AccountWindowController::show(tessaroy->authManager());
        ASSERT_TRUE(tessaroy::views::AccountWindowController::window());

        // Closing through the window handle takes the window manager's road. The result is false
        // and the window stays, because the close is held back until the changes are saved or
        // given up.
        EXPECT_FALSE(window->windowHandle()->close());
        EXPECT_TRUE(window->isVisible());
        if (saves) {
            // The save begun by the refused close finishes inside this loop, and the application
            // then quits by itself; 1 would mean that the watchdog had to end it.
            EXPECT_EQ(runUntilQuit(), 0);
            EXPECT_FALSE(window->isVisible());
            EXPECT_FALSE(document->hasUnsavedChanges);
            EXPECT_FALSE(tessaroy::views::MultiviewWindowController::shared().window()->isVisible());
            continue;
        }
        UnsavedChangesPrompt* prompt = promptOver(window);
        ASSERT_TRUE(prompt);
        EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Quit Without Saving?"));
        EXPECT_TRUE(prompt->text().contains(unwritable));
        EXPECT_TRUE(prompt->informativeText().startsWith(QStringLiteral("If you quit now, ")));
        answer(prompt, QStringLiteral("Cancel"));
        // The cancelled prompt must be gone before the second close, so that promptOver finds the
        // new one. The window and the unsaved changes are then as they were before the first
        // attempt.
        ASSERT_TRUE(spinUntil([&] { return !window->findChild<UnsavedChangesPrompt*>(); }));
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(document->hasUnsavedChanges);

        EXPECT_FALSE(window->windowHandle()->close());
        prompt = promptOver(window);
        ASSERT_TRUE(prompt);
        // The answer is given inside the running loop, because it leads straight to the quit, and
        // a quit needs a loop to end.
        EXPECT_EQ(runUntilQuit([&] { answer(prompt, QStringLiteral("Quit Without Saving")); }), 0);
        EXPECT_FALSE(window->isVisible());
        // The document still counts as unsaved: quitting this way gives the changes up and does
        // not report them as written.
        EXPECT_TRUE(document->hasUnsavedChanges);
        EXPECT_FALSE(tessaroy::views::AccountWindowController::window());
    }
}

// Nothing unsaved: the window manager's close ends the application at once, the output of a pop-out
// or not.
TEST(TessaroyApp, ClosingTheMainWindowWithNothingToSaveQuits)
{
    ShellFixture fixture;
    auto tessaroy = fixture.start();
    tessaroy->mainWindow()->show();
    tessaroy::views::MultiviewWindowController::shared().show(new QWidget, [] {});
    // Here the close is accepted at once and returns true, unlike the close with unsaved changes.
    // It is made inside the loop so that the quit it brings has a loop to end.
    EXPECT_EQ(runUntilQuit([&] { EXPECT_TRUE(tessaroy->mainWindow()->windowHandle()->close()); }), 0);
    EXPECT_FALSE(tessaroy::views::MultiviewWindowController::shared().window()->isVisible());
}

// The File menu's collection of linked media: its progress while it runs, then the file that stayed
// linked named with its reason and kept on screen; once that file is back, a second run copies it.
TEST(TessaroyApp, CollectingLinkedMediaShowsItsProgressAndNamesWhatStayedLinked)
{
    using tessaroy::project::ProjectManifest;
    ShellFixture fixture;
    auto tessaroy = fixture.start();
    auto& coordinator = tessaroy->projectCoordinator();
    ASSERT_TRUE(QCoro::waitFor(
        coordinator.createNewProject(QStringLiteral("Linked Show"), tessaroy::project::ProjectTemplate::blank,
            ProjectManifest::MediaPolicy::link, QUrl::fromLocalFile(fixture.projects.path()))));
    const auto document = coordinator.currentProjectState.get();
    QTemporaryDir elsewhere;
    // Writes a small red picture under the given name and returns its URL. It is used again later
    // to put the lost file back at the path its reference still names.
    const auto picture = [&](const QString& name) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(elsewhere.filePath(name)));
        return QUrl::fromLocalFile(elsewhere.filePath(name));
    };
    {
        tessaroy::media::MediaManager importer;
        ASSERT_TRUE(QCoro::waitFor(
            importer.importMedia({picture(QStringLiteral("logo.png")), picture(QStringLiteral("lost.png"))},
                document, ProjectManifest::MediaPolicy::link)));
        // The thumbnails are finished before the importer goes out of scope and before one of the
        // pictures is removed, so the removal touches only the collection under test.
        QCoro::waitFor(importer.waitForThumbnails());
    }
    ASSERT_EQ(document->mediaReferences->size(), 2);
    // The pictures were imported in this order: reference 0 is logo.png, which can be copied, and
    // reference 1 is lost.png, whose file is now gone.
    QFile::remove(elsewhere.filePath(QStringLiteral("lost.png")));
    QMainWindow* window = tessaroy->mainWindow();

    QAction* collect = tessaroy->commands().action(QStringLiteral("Collect Linked Media"));
    ASSERT_TRUE(collect);
    collect->trigger();
    // The progress dialog has to be there as soon as the trigger returns, before the event loop
    // runs again, so it is looked up without waiting.
    EXPECT_TRUE(window->findChild<QProgressDialog*>(QStringLiteral("collectMediaProgress")));
    QMessageBox* report = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        report = window->findChild<QMessageBox*>(QStringLiteral("collectMediaReport"));
        return report != nullptr;
    }));
    // The report takes the place of the progress dialog; the two must not be on screen together.
    EXPECT_FALSE(window->findChild<QProgressDialog*>(QStringLiteral("collectMediaProgress")));
    EXPECT_TRUE(report->isVisible());
    EXPECT_TRUE(report->informativeText().startsWith(QStringLiteral("lost.png: ")));
    EXPECT_FALSE(report->informativeText().contains(QStringLiteral("logo.png")));
    const QString bundle = document->projectURL()->toLocalFile();
    EXPECT_FALSE(document->mediaReferences->at(0).isLinked);
    EXPECT_TRUE(QFileInfo::exists(bundle + QStringLiteral("/media/logo.png")));
    EXPECT_TRUE(document->mediaReferences->at(1).isLinked);
    // One file is still linked, so the project keeps its link policy. It changes to copy only
    // after the second run, when no linked file is left.
    EXPECT_EQ(document->manifest->mediaPolicy, ProjectManifest::MediaPolicy::link);
    report->accept();

    picture(QStringLiteral("lost.png"));
    collect->trigger();
    // The first run ended in a message box and left no toast, so a toast that appears now comes
    // from the second run, which had nothing to complain about.
    ASSERT_TRUE(spinUntil([&] { return tessaroy->shellToast.get().has_value(); }));
    EXPECT_EQ(tessaroy->shellToast.get()->type, ToastType::success);
    // Only lost.png is counted. The logo was copied by the first run and is no longer linked, so
    // it is not collected again.
    EXPECT_EQ(tessaroy->shellToast.get()->message, QStringLiteral("1 file copied into the project."));
    EXPECT_FALSE(document->mediaReferences->at(1).isLinked);
    EXPECT_EQ(document->manifest->mediaPolicy, ProjectManifest::MediaPolicy::copy);
}

// A menu's item chosen through accessibility, as a screen reader does, closes the menu as a click
// would: Qt leaves it open over what the item did.
TEST(TessaroyApp, AMenuItemChosenThroughAccessibilityClosesItsMenu)
{
    ShellFixture fixture;
    auto tessaroy = fixture.start();
    auto* help = tessaroy->mainWindow()->findChild<QMenu*>(QStringLiteral("helpMenu"));
    ASSERT_TRUE(help);
    int done = 0;
    // An item that opens no window of its own, which would close the menu anyway.
    QAction* quiet = help->addAction(QStringLiteral("Quiet Item"), [&done] { ++done; });
    // popup() returns at once, unlike exec(), so the test keeps control while the menu is open.
    help->popup(tessaroy->mainWindow()->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(spinUntil([&] { return help->isVisible(); }));
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(help);
    QAccessibleInterface* item = nullptr;
    // The item is searched for by its accessible name, as assistive software would see it, and the
    // loop ends at the first match.
    for (int index = 0; index < menu->childCount() && !item; ++index) {
        if (menu->child(index)->text(QAccessible::Name) == quiet->text())
            item = menu->child(index);
    }
    ASSERT_TRUE(item && item->actionInterface());
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The count has to be exactly 1: the item's action ran, and closing the menu did not run it a
    // second time.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(help->isVisible());
    // A hidden menu is not quite enough: no popup may remain active, since an active one would go
    // on taking the application's input.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(TessaroyApp, ChecksForUpdatesWhileInFront)
{
    // The service offers build 101 while the fixture's application says it is build 100, so the
    // automatic check has an update to find.
    ShellFixture fixture({QStringLiteral("--newer-build"), QStringLiteral("101")});
    auto tessaroy = fixture.start();
    // The state changes are emitted by hand, so the test does not depend on which window the
    // desktop has in front. Going inactive first makes the Active that follows a real change.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(fixture.updates->isCheckingAutomatically());
    ASSERT_TRUE(spinUntil([&] { return fixture.updates->availableUpdate.get().has_value(); }));
    // Leaving the front stops the automatic checks even though an update has already been found.
    // Being hidden goes one step further and puts the application in the background phase.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(fixture.updates->isCheckingAutomatically());
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
    EXPECT_EQ(tessaroy->scenePhase(), ScenePhase::background);
}

// "Check for Updates..." always answers, on any screen (here the sign-in screen, which has no update
// banner): up to date, the update on offer with its download, or why the check failed, also when
// an automatic check, which keeps its failures to itself, was running when the command came.
TEST(TessaroyApp, CheckForUpdatesAlwaysAnswers)
{
    struct Case {
        QStringList serviceFlags;
        bool automaticCheckRunning;
        const char* answer;
    };
    const QString newer = QStringLiteral("--newer-build");
    // The second row's update has the same version, 1.0.0, as the running application, so the
    // build number alone, 101 against 100, makes it newer. In the third row the 200 ms delay keeps
    // the automatic check busy when the command arrives, and the bad date makes it fail.
    const Case cases[] = {
        {{}, false, "Tessaroy is up to date."},
        {{newer, QStringLiteral("101")}, false, "Tessaroy 1.0.0 is available."},
        {{newer, QStringLiteral("101"), QStringLiteral("--update-bad-date"),
             QStringLiteral("--update-delay-ms"), QStringLiteral("200")},
            true, "Failed to check for updates: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ShellFixture fixture(c.serviceFlags);
        auto tessaroy = fixture.start();
        ASSERT_TRUE(spinUntil([&] { return tessaroy->root() == TessaroyApp::Root::signIn; }));
        if (c.automaticCheckRunning) {
            fixture.updates->startAutomaticUpdateChecks();
            // Makes sure that the automatic check is still under way; if it had ended already, the
            // row would test an ordinary check instead.
            ASSERT_TRUE(fixture.updates->isCheckingForUpdates);
        }
        tessaroy->commands().action(QStringLiteral("Check for Updates..."))->trigger();
        // Said at once: the check may wait on the network for long.
        const QPointer<QMessageBox> checking
            = tessaroy->mainWindow()->findChild<QMessageBox*>(QStringLiteral("updateCheckProgress"));
        ASSERT_TRUE(checking);
        EXPECT_TRUE(checking->isVisible());
        EXPECT_EQ(checking->text(), QStringLiteral("Checking for updates…"));
        QMessageBox* shown = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            shown = tessaroy->mainWindow()->findChild<QMessageBox*>(QStringLiteral("updateCheckAnswer"));
            return shown && shown->isVisible();
        }));
        EXPECT_TRUE(shown->text().startsWith(QString::fromUtf8(c.answer))) << shown->text().toStdString();
        // The waiting message may be deleted or only hidden by now. The guarded pointer turns null
        // in the first case, so both can be tested without touching a dead widget.
        EXPECT_TRUE(!checking || !checking->isVisible()) << "the answer replaces the waiting message";
        // The up-to-date row and the failed row have no update to download, so they end here; only
        // the second row goes on to the button.
        if (!fixture.updates->availableUpdate.get())
            continue;
        answer(shown, QStringLiteral("Download Update"));
        // Exactly one page was opened, and by the button: the check itself must not send the user
        // to the browser.
        ASSERT_EQ(fixture.browserOpened.size(), 1);
        EXPECT_EQ(
            fixture.browserOpened.front().toString(), fixture.updates->availableUpdate.get()->downloadURL);
    }
}

// Five arguments go in and two links come out, in the order they were given. The project path, the
// option and the web address are left out, while the link with its scheme in capitals is kept,
// since the case of a scheme does not count.
TEST(DeepLinkArguments, TakesOnlyLinksOfTheApplicationsScheme)
{
    const QStringList arguments {QStringLiteral("tessaroy://auth?access_token=t&user_id=u"),
        QStringLiteral("/home/user/Show.tsproj"), QStringLiteral("--verbose"),
        QStringLiteral("https://example.test/"), QStringLiteral("TESSAROY://auth")};
    const QList<QUrl> links = deepLinksFromArguments(arguments);
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0].host(), QStringLiteral("auth"));
    EXPECT_EQ(links[1].scheme().toLower(), QStringLiteral("tessaroy"));
}
