/*
 * Ties the session objects to the main window. Changes of sign-in and of the current project lead
 * to updateRoot(), which picks the root screen; token changes lead to handleTokenChange(), which
 * keeps the telemetry's token in step. The constructor connects the rest and ends with start(),
 * which waits for the stored session before it subscribes those two. The coroutines take a weak
 * copy of m_lifetime before they wait and stop if it has expired, since the object may be gone by
 * then. Closing the window passes through allowQuit(), which may save or ask first.
 */
#include "App/TessaroyApp.h"

#include "App/DirectorViews.h"

#include "Account/AuthenticationManager.h"
#include "Account/QueryItem.h"
#include "Account/RedactedForLogging.h"
#include "App/AppFunnelEventSink.h"
#include "App/AppFunnelTelemetry.h"
#include "App/AuthDeepLink.h"
#include "App/ProductionWorld.h"
#include "App/ProjectOpeningProgress.h"
#include "App/UserFriendlyError.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemHostClock.h"
#include "Platform/Time/SystemWallClock.h"
#include "Production/DecodedLayerRecords.h"
#include "Project/ProjectCoordinator.h"
#include "Recording/RecordingService.h"
#include "Views/Account/SignInView.h"
#include "Views/Hub/ProjectHub.h"
#include "Views/Main/ContentView.h"
#include "Views/Main/RecordingSaveDialog.h"
#include "Views/Main/UnavailableRecordingService.h"
#include "Views/Main/UnsavedChangesPrompt.h"
#include "Views/Shell/AppUpdateService.h"
#include "Views/Shell/ToastModifier.h"
#include "Views/StudioEditing/ObjectPropertiesView.h"
#include "Views/StudioEditing/SceneOutliner.h"
#include "Views/StudioEditing/SetPiecePanelView.h"
#include "Views/StudioEditing/TransformOverlay.h"
#include "Views/StudioEditing/VirtualCameraDemoView.h"
#include "Views/StudioEditing/VisibleObjectBrowser.h"
#include "Views/VirtualProduction/VirtualProductionScreen.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QStandardPaths>

namespace tessaroy::app {

using platform::logPublic;

namespace {

// A link as the log shows it: tokens redacted, and the user id private like every user id.
QString shownLink(const QUrl& url)
{
    // With no query there is no user id to hide, and where the log may show private values only
    // the tokens need redacting.
    if (platform::logRevealsPrivate() || !url.hasQuery())
        return account::redactedForLogging(url);
    // Splitting the encoded form keeps a percent-encoded "&" or "=" inside a value from being
    // taken for a separator.
    std::vector<account::QueryItem> items = account::QueryItem::split(url.query(QUrl::FullyEncoded));
    for (account::QueryItem& item : items) {
        // Every user_id item is replaced, not just the first, since a link may repeat the name; an
        // item without a value has nothing to hide.
        if (item.name() == u"user_id" && item.encodedValue)
            item.encodedValue = QStringLiteral("<private>");
    }
    QUrl shown = url;
    shown.setQuery(account::QueryItem::join(items), QUrl::TolerantMode);
    return account::redactedForLogging(shown);
}

AppFunnelEventSink& funnelEvents()
{
    // Made on the first call, along with the shared telemetry if need be, so the recorder and the
    // productions report to the same sink.
    static AppFunnelEventSink sink(AppFunnelTelemetry::shared());
    return sink;
}

std::unique_ptr<production::RecordingServiceInterface> recordingService()
{
    auto service = std::make_unique<recording::RecordingService>(recording::RecordingService::Dependencies {
        platform::QtScheduler::shared(), platform::SystemHostClock::shared(),
        platform::SystemWallClock::shared(), std::make_unique<views::RecordingSaveDialog>(),
        QStandardPaths::writableLocation(QStandardPaths::MoviesLocation), &funnelEvents(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            + QStringLiteral("/recordings-under-way")});
    // A recording a crash cut off is named on the recording card and rewritten in the background.
    service->recoverInterruptedRecordings();
    return service;
}

TessaroyApp::Dependencies productionDependencies()
{
    // The updater, the telemetry and the scheduler are shared objects passed as plain pointers and
    // not owned here. The empty optional makes mainWindowFactory() assemble the factory itself.
    return {std::make_unique<account::AuthenticationManager>(),
        std::make_unique<project::ProjectCoordinator>(), &views::AppUpdateService::shared(),
        &AppFunnelTelemetry::shared(), &platform::QtScheduler::shared(), std::nullopt, recordingService()};
}

} // namespace

TessaroyApp::TessaroyApp()
    : TessaroyApp(productionDependencies())
{
}

TessaroyApp::TessaroyApp(Dependencies dependencies)
    : m_authManager(std::move(dependencies.authManager))
    , m_projectCoordinator(std::move(dependencies.projectCoordinator))
    , m_updateService(dependencies.updateService)
    , m_telemetry(dependencies.telemetry)
    , m_scheduler(dependencies.scheduler)
    , m_mainWindowFactory(std::move(dependencies.mainWindowFactory))
    , m_recordingService(dependencies.recordingService
              ? std::move(dependencies.recordingService)
              : std::make_unique<views::UnavailableRecordingService>())
    , m_mainWindow(std::make_unique<MainWindow>())
    , m_scenePhase(scenePhaseFor(QGuiApplication::applicationState()))
{
    // The cast tells the commands whether a real recorder is there: it finds the
    // UnavailableRecordingService that the initialiser puts in when the dependency is null.
    m_commands = new AppCommands(*m_mainWindow,
        {*m_authManager, *m_projectCoordinator, *m_updateService, *m_recordingService,
            !dynamic_cast<views::UnavailableRecordingService*>(m_recordingService.get()), shellToast});
    new views::ToastModifier(m_mainWindow.get(), shellToast, *m_scheduler);
    // No pointer is kept: the window is its QObject parent and deletes it.
    new ProjectOpeningProgress(*m_mainWindow, *m_projectCoordinator, *m_scheduler);
    // A project of tens of thousands of layers is decoded as it is read, not as it becomes current.
    m_projectCoordinator->setProductionPreparer(production::DecodedLayerRecords::preparer());
    m_subscriptions += m_recordingService->notice.didChange.connect(
        this, [this](const std::optional<production::RecordingNotice>& notice) {
            // A notice that is cleared leaves the toast as it is.
            if (notice)
                shellToast = views::ToastNotification(
                    notice->isError ? views::ToastType::error : views::ToastType::success, notice->title,
                    notice->message);
        });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &TessaroyApp::followApplicationState);
    connect(this, &TessaroyApp::scenePhaseChanged, this, &TessaroyApp::followScenePhase);
    m_authManager->setAccountSwitchConfirmation(
        [this](const std::optional<account::TessaroyUser>& signedIn, const account::TessaroyUser& incoming) {
            return confirmAccountSwitch(signedIn, incoming);
        });
    // Refusing a close is not final: saveBeforeQuitting() closes the window again later, and the
    // guard then lets it pass.
    m_mainWindow->setCloseGuard([this] { return allowQuit(); });
    // The one window the operator works in: without it the cameras, the playback and the output
    // window would run on behind the pop-outs and diagnostics windows with nothing to return to.
    connect(m_mainWindow.get(), &MainWindow::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    // Connected before start(), so a token change during the wait for the stored session reaches
    // the telemetry too.
    m_subscriptions += m_authManager->sessionTokenChanged.connect(
        this, [this](const std::optional<QString>& token) { m_telemetry->updateSessionToken(token); });
    m_subscriptions += m_projectCoordinator->alert.connect(this, [this](const project::ProjectAlert& alert) {
        // The close command asks what to do instead (AppCommands).
        if (alert.occasion == project::ProjectAlert::Occasion::beforeClosing)
            return;
        const bool lost = alert.occasion == project::ProjectAlert::Occasion::openedWithLoss;
        shellToast = views::ToastNotification(
            lost ? views::ToastType::warning : views::ToastType::error, alert.title(), alert.message(), 6.0);
    });
    // The returned task is dropped on purpose: a QCoro task runs at once up to its first real wait
    // and then finishes by itself.
    start();
}

TessaroyApp::~TessaroyApp()
{
    // Goes first, so that a coroutine resumed from here on finds its weak copy expired and returns
    // before it touches a member.
    m_lifetime.reset();
    m_subscriptions.clear();
    // The root views refer to the session objects: they go first.
    m_mainWindow.reset();
}

QCoro::Task<void> TessaroyApp::start()
{
    // The first root waits for the stored session, so a signed-in user never sees the sign-in
    // screen flash by.
    const std::weak_ptr<bool> alive = m_lifetime;
    co_await m_authManager->waitUntilRestored();
    if (alive.expired())
        co_return;
    const auto follow = [this](const auto&) { updateRoot(); };
    // Subscribed only after the wait, so no earlier change can choose a root too soon. The direct
    // calls at the end catch up with whatever changed in the meantime.
    m_subscriptions += m_authManager->isAuthenticated.didChange.connect(this, follow);
    m_subscriptions += m_projectCoordinator->currentProjectState.didChange.connect(this, follow);
    // In a later turn: the sign-in changes its token before it marks the user signed in.
    m_subscriptions
        += m_authManager->accessToken.didChange.connect(this, [this](const std::optional<QString>&) {
               platform::MainThread::post(this, [this] { handleTokenChange(true); });
           });
    updateRoot();
    handleTokenChange(true);
}

void TessaroyApp::showMainWindow()
{
    m_mainWindow->bringToFront();
}

void TessaroyApp::updateRoot()
{
    // Comes before the early return, because the commands can change while the root stays the
    // same, as when one open project replaces another.
    m_commands->update();
    // Sign-in outranks the project: signing out with a project open shows the sign-in screen, and
    // signing in again leads back to the content if the project is still open.
    const Root wanted = !m_authManager->isAuthenticated ? Root::signIn
        : m_projectCoordinator->hasOpenProject()        ? Root::content
                                                        : Root::projectHub;
    if (wanted == m_root)
        return;
    // Set before the screen is built, so that if building it leads back here, the nested call
    // finds the root already chosen and returns.
    m_root = wanted;
    // Indexed by the value of Root, so the order here has to follow the enum's.
    constexpr const char* names[] = {"none", "SignInView", "ProjectHub", "ContentView"};
    m_logger.info("Root: {}", logPublic(names[static_cast<int>(wanted)]));
    switch (wanted) {
    case Root::signIn:
        m_mainWindow->setRoot(
            new views::SignInView(*m_authManager,
                [](const QString& description) { return UserFriendlyError::fullMessage(description); }),
            MainWindow::signInMinimumSize);
        break;
    case Root::projectHub:
        m_mainWindow->setRoot(
            new views::ProjectHub(*m_authManager, *m_projectCoordinator,
                views::ProjectHub::Options {.reportFailure =
                                                [this](const QString& title, const QString& message) {
                                                    shellToast = views::ToastNotification(
                                                        views::ToastType::error, title, message);
                                                }}),
            projectHubMinimumSize);
        break;
    case Root::content:
        m_mainWindow->setRoot(new views::ContentView(*m_projectCoordinator, *m_authManager, *m_updateService,
                                  *m_recordingService, mainWindowFactory()),
            contentMinimumSize);
        break;
    case Root::none:
        break;
    }
    // Sent after setRoot(), so a listener already finds the new screen in the window.
    Q_EMIT rootChanged(wanted);
}

views::MainWindowFactory TessaroyApp::mainWindowFactory()
{
    // A supplied factory is copied and used as it is; ProductionWorld is then not touched here,
    // and no camera backend is made for it.
    if (m_mainWindowFactory)
        return *m_mainWindowFactory;
    views::MainWindowFactory factory;
    // m_lifetime becomes the builder's weak owner token, through which a build under way can
    // notice that this object has gone.
    factory.buildProduction
        = ProductionWorld::shared().builder(m_recordingService.get(), &funnelEvents(), m_lifetime);
    addDirectorViews(factory);
    // The view closures from here on capture nothing and get what they need as arguments, so they
    // do not depend on this object's lifetime.
    factory.makeVirtualCameraDemo = [] { return new views::VirtualCameraDemoView; };
    factory.makeVirtualProductionView = [](production::UnifiedProductionManager& production) -> QWidget* {
        views::VirtualProductionParts parts;
        parts.makeObjectBrowser
            = [](studio::VirtualStudioManager& stage) { return new views::VisibleObjectBrowser(stage); };
        parts.makeTransformOverlay = [](studio::TransformController& controller, std::function<int()> count) {
            return new views::TransformOverlay(controller, std::move(count));
        };
        parts.makeInspector
            = [](std::shared_ptr<studio::StudioObject> object, studio::TransformController* controller) {
                  return new views::ObjectPropertiesView(std::move(object), controller);
              };
        parts.makeAssetLibrary
            = [](studio::VirtualStudioManager& stage) { return new views::SetPiecePanelView(stage); };
        parts.makeOutliner
            = [](studio::VirtualStudioManager& stage, platform::Published<std::set<QUuid>>& selection) {
                  return new views::SceneOutliner(stage, selection);
              };
        return new views::VirtualProductionScreen(production, std::move(parts));
    };
    return factory;
}

QCoro::Task<void> TessaroyApp::handleTokenChange(bool keyed)
{
    // A keyed call takes a number and drops its result if a later keyed call has begun: two quick
    // token changes get 1 and 2, and when the first wait ends, 1 no longer matches 2 and it stops.
    // An unkeyed call takes no number and outdates nobody.
    const quint64 generation = keyed ? ++m_tokenKeyGeneration : 0;
    const std::weak_ptr<bool> alive = m_lifetime;
    // Signed out, the token is cleared without a wait. As a keyed call has already raised the
    // generation, an older keyed call still waiting cannot put its token back.
    if (!m_authManager->isAuthenticated || !m_authManager->userID.get()) {
        m_telemetry->updateSessionToken(std::nullopt);
        co_return;
    }
    const auto token = co_await m_authManager->validAccessToken();
    if (alive.expired() || (keyed && generation != m_tokenKeyGeneration))
        co_return;
    // A failed lookup leaves the telemetry with the token it had.
    if (!token) {
        m_logger.error("handleTokenChange failed: {}", logPublic(token.error().errorDescription()));
        co_return;
    }
    m_telemetry->updateSessionToken(*token);
}

void TessaroyApp::handleDeepLink(const QUrl& url)
{
    m_logger.info("Deep link received: {}", logPublic(shownLink(url)));
    // Parsed here for the log alone; the waiting sign-in is given the URL itself. A link that
    // carries a code instead of tokens passes without a line.
    if (const auto link = parseAuthDeepLink(url); !link)
        m_logger.error("{}", logPublic(link.error()));
    else if (const auto* credentials = std::get_if<account::OAuthCredentials>(&*link))
        m_logger.info("Deep link auth payload parsed for user: {}", credentials->userID.toStdString());
    // Tests the address and not the parse result, so a sign-in link without credentials still
    // reaches the waiting sign-in, which can report it.
    if (!isAuthDeepLinkAddress(url)) {
        // A waiting sign-in must not hang on a link it never sees.
        m_authManager->refuseAuthCallback();
        return;
    }
    // Any page or program can send a link: only a browser sign-in started here may take one. It
    // checks that the link is its own before it reads it, and then tells why a link of its own
    // cannot sign in (no credentials, or credentials no token has).
    if (!m_authManager->handleAuthCallback(url))
        m_logger.error("Refused a sign-in link: no sign-in started in Tessaroy is waiting for it");
}

bool TessaroyApp::confirmAccountSwitch(
    const std::optional<account::TessaroyUser>& signedIn, const account::TessaroyUser& incoming)
{
    const QString current = signedIn ? signedIn->email : tr("another account");
    // Blocks in a nested event loop until answered. No is the default button and the one Escape
    // chooses, so dismissing the question keeps the current account.
    return QMessageBox::question(m_mainWindow.get(), tr("Switch Account?"),
               tr("You are signed in as %1. Sign in as %2 instead?").arg(current, incoming.email),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

bool TessaroyApp::allowQuit()
{
    const std::shared_ptr<project::ProjectState> document = m_projectCoordinator->currentProjectState.get();
    // The flag lets through the close that quit() makes; without it that close could start another
    // save.
    if (m_quitConfirmed || !document || !document->mayHoldUnsavedEdits())
        return true;
    // Closing again while the prompt is open brings it forward instead of starting a new save and
    // a second prompt.
    if (m_quitPrompt) {
        m_quitPrompt->raise();
        return false;
    }
    // The save runs asynchronously, so this close is refused and a new one follows once the save
    // succeeds.
    saveBeforeQuitting();
    return false;
}

QCoro::Task<void> TessaroyApp::saveBeforeQuitting()
{
    // A further close request during the save ends here, so two saves never overlap on this path.
    if (m_savingBeforeQuit)
        co_return;
    m_savingBeforeQuit = true;
    const std::weak_ptr<bool> alive = m_lifetime;
    const auto saved = co_await m_projectCoordinator->saveCurrentProject();
    if (alive.expired())
        co_return;
    // Cleared before the result is looked at, so that after a failed save a later close can try
    // again.
    m_savingBeforeQuit = false;
    // Used after a good save and handed to the prompt. The flag has to be set before close(),
    // which asks the guard straight away.
    const auto quit = [this] {
        m_quitConfirmed = true;
        m_mainWindow->close();
    };
    if (saved) {
        quit();
        co_return;
    }
    // Fetched again after the wait, during which the project may have changed or closed; with
    // none, the prompt gets no time of last saving.
    const std::shared_ptr<project::ProjectState> document = m_projectCoordinator->currentProjectState.get();
    m_quitPrompt = new views::UnsavedChangesPrompt(views::UnsavedChangesPrompt::Leaving::quitting,
        saved.error(), document ? document->lastSavedAt.get() : std::nullopt, quit, m_mainWindow.get());
    m_quitPrompt->open();
}

void TessaroyApp::openForwardedLinks(const QList<QUrl>& urls)
{
    // Outside the loop, so an empty list still brings the window forward.
    showMainWindow();
    for (const QUrl& url : urls) {
        m_logger.info("openForwardedLinks called with: {}", logPublic(shownLink(url)));
        handleDeepLink(url);
    }
}

void TessaroyApp::followApplicationState(Qt::ApplicationState state)
{
    const ScenePhase phase = scenePhaseFor(state);
    // Several Qt states share a phase, so going from hidden to suspended reports nothing.
    if (phase == m_scenePhase)
        return;
    m_scenePhase = phase;
    Q_EMIT scenePhaseChanged(phase);
}

void TessaroyApp::followScenePhase(ScenePhase phase)
{
    if (phase == ScenePhase::active) {
        // Unkeyed, so coming back to the front refreshes the token without outdating a keyed call
        // under way.
        handleTokenChange(false);
        m_updateService->startAutomaticUpdateChecks();
    } else {
        // Inactive is treated like background: moving to another application's window is enough to
        // stop the checks.
        m_updateService->stopAutomaticUpdateChecks();
    }
}

} // namespace tessaroy::app
