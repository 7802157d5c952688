#include "App/TessaroyApp.h"

#include <QGuiApplication>
#include <QLoggingCategory>

namespace tessaroy::app {

namespace {

Q_LOGGING_CATEGORY(appLog, "app.tessaroy.App")

} // namespace

TessaroyApp::TessaroyApp()
    : m_mainWindow(std::make_unique<MainWindow>())
    , m_scenePhase(scenePhaseFor(QGuiApplication::applicationState()))
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &TessaroyApp::followApplicationState);
}

TessaroyApp::~TessaroyApp() = default;

void TessaroyApp::showMainWindow()
{
    m_mainWindow->bringToFront();
}

void TessaroyApp::handleDeepLink(const QUrl& url)
{
    // The query carries the sign-in tokens: it never reaches the log.
    const QUrl shown = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    qCInfo(appLog).noquote() << "Deep link received:" << shown.toString();
}

void TessaroyApp::openForwardedLinks(const QList<QUrl>& urls)
{
    showMainWindow();
    for (const QUrl& url : urls)
        handleDeepLink(url);
}

void TessaroyApp::followApplicationState(Qt::ApplicationState state)
{
    const ScenePhase phase = scenePhaseFor(state);
    if (phase == m_scenePhase)
        return;
    m_scenePhase = phase;
    Q_EMIT scenePhaseChanged(phase);
}

} // namespace tessaroy::app
