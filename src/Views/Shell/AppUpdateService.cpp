/*
 * Runs the update check and holds its outcome. checkForUpdates() serves both the timer and manual
 * checks: it awaits fetchLatest(), which sends the request and turns the reply into an offer, no
 * offer or an UpdateError, and then publishes what came back. Both coroutines can resume after the
 * service is destroyed, so each takes a weak pointer to m_lifetime before it waits and tests it
 * before touching a member again. openDownloadPage() works from the published offer and sends no
 * request of its own.
 */
#include "Views/Shell/AppUpdateService.h"

#include "BuildSettings.h"
#include "Platform/Time/QtScheduler.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QSysInfo>

namespace tessaroy::views {

AppUpdateService::Dependencies AppUpdateService::Dependencies::production()
{
    // Filled by position, in the order the struct declares: version, build and system version are
    // all strings, so a swap would still compile. The timeout keeps its default.
    return {std::make_shared<platform::HttpClient>(), &platform::QtScheduler::shared(),
        QUrl(QString::fromUtf8(build::kWebBaseUrl)), QString::fromUtf8(build::kVersion),
        QString::number(build::kBuildNumber), runningSystemVersion(),
        [](const QUrl& url) { return QDesktopServices::openUrl(url); }};
}

AppUpdateService& AppUpdateService::shared()
{
    // Never destroyed: the one service lives as long as the process.
    static AppUpdateService* service = new AppUpdateService(Dependencies::production());
    return *service;
}

AppUpdateService::AppUpdateService(Dependencies dependencies)
    : m_dependencies(std::move(dependencies))
{
    // A base path of "/app/" loses its last slash here and gives "/app/api/app-updates/latest",
    // without a double slash.
    QString base = m_dependencies.webBaseURL.toString(QUrl::StripTrailingSlash);
    m_updateCheckURL = base + QStringLiteral("/api/app-updates/latest");
    m_logger.info("AppUpdateService initialized");
}

AppUpdateService::~AppUpdateService()
{
    // m_lifetime is declared first and would be destroyed last; reset here, it expires before the
    // other members go.
    m_lifetime.reset();
}

QString AppUpdateService::runningSystemVersion()
{
    static const QRegularExpression numbers(QStringLiteral(R"(^(\d+)(?:\.(\d+))?(?:\.(\d+))?)"));
    const QRegularExpressionMatch match = numbers.match(QSysInfo::kernelVersion());
    if (!match.hasMatch())
        return QStringLiteral("0.0.0");
    // Absent parts become 0: a kernel release of "6.8-generic" gives "6.8.0", and "6.8.12-45"
    // gives "6.8.12".
    const auto part = [&](int index) {
        const QString text = match.captured(index);
        return text.isEmpty() ? QStringLiteral("0") : QString::number(text.toLongLong());
    };
    return part(1) + u'.' + part(2) + u'.' + part(3);
}

void AppUpdateService::startAutomaticUpdateChecks()
{
    m_logger.info("Starting automatic update checks");
    checkForUpdates(true);
    m_checkTimer = m_dependencies.scheduler->scheduleRepeating(
        checkInterval, [alive = std::weak_ptr<bool>(m_lifetime), this] {
            if (!alive.expired())
                checkForUpdates(true);
        });
}

void AppUpdateService::stopAutomaticUpdateChecks()
{
    m_logger.info("Stopping automatic update checks");
    // Ends the hourly checks; one already under way goes on and still publishes.
    m_checkTimer.cancel();
}

QCoro::Task<void> AppUpdateService::checkForUpdates(bool silent)
{
    if (isCheckingForUpdates) {
        m_logger.info("Already checking for updates, skipping");
        co_return;
    }
    // Set before the first wait, so a call made while the request is out stops at the test above.
    isCheckingForUpdates = true;
    // A silent check clears an earlier error as well; it just adds none of its own.
    updateError = std::nullopt;
    m_logger.info("Checking for updates...");

    const std::weak_ptr<bool> alive = m_lifetime;
    const auto result = co_await fetchLatest();
    if (alive.expired())
        co_return;
    if (result) {
        // An empty result is stored too and withdraws an earlier offer; a failed check leaves that
        // offer in place.
        availableUpdate = *result;
    } else {
        const QString text
            = QStringLiteral("Failed to check for updates: ") + result.error().errorDescription();
        m_logger.error("Failed to check for updates: {}", result.error().errorDescription());
        if (!silent)
            updateError = text;
    }
    isCheckingForUpdates = false;
}

QCoro::Task<std::expected<std::optional<AppUpdate>, UpdateError>> AppUpdateService::fetchLatest()
{
    const QUrl url(m_updateCheckURL, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        co_return std::unexpected(UpdateError {UpdateError::Kind::invalidURL, 0, {}});

    platform::HttpRequest request;
    request.url = url;
    request.timeoutMs = m_dependencies.requestTimeoutMs;
    request.headers.append("Accept", "application/json");
    request.headers.append("X-Current-Version", m_dependencies.currentVersion.toUtf8());
    request.headers.append("X-Current-Build", m_dependencies.currentBuild.toUtf8());
    request.headers.append("X-System-Version", m_dependencies.systemVersion.toUtf8());

    // This copy keeps the client alive until the reply is in, even if the service is destroyed
    // meanwhile.
    const std::shared_ptr<platform::HttpClient> http = m_dependencies.http;
    const std::weak_ptr<bool> alive = m_lifetime;
    const auto response = co_await http->send(std::move(request));
    if (alive.expired())
        co_return std::unexpected(UpdateError {UpdateError::Kind::invalidResponse, 0, {}});
    if (!response)
        co_return std::unexpected(UpdateError {UpdateError::Kind::transport, 0, response.error().message});
    if (response->statusCode == 204) {
        m_logger.info("No updates available");
        co_return std::nullopt;
    }
    if (response->statusCode != 200)
        co_return std::unexpected(UpdateError {UpdateError::Kind::serverError, response->statusCode, {}});

    const auto json = response->json();
    if (!json)
        co_return std::unexpected(UpdateError {UpdateError::Kind::decoding, 0, json.error().message});
    auto update = AppUpdate::fromJson(*json);
    if (!update)
        co_return std::unexpected(UpdateError {UpdateError::Kind::decoding, 0, update.error()});
    // A 200 reply can describe the build that is already running; it then counts as no update,
    // like a 204.
    if (!update->isNewerThan(m_dependencies.currentVersion, m_dependencies.currentBuild)) {
        m_logger.info("Received update info but it's not newer than current version");
        co_return std::nullopt;
    }
    m_logger.info("Update available: v{} (build {})", update->version, update->buildNumber);
    co_return std::optional(std::move(*update));
}

bool AppUpdateService::mayOpen(const QUrl& url) const
{
    if (url.scheme() == u"https")
        return true;
    // The configured web service may be plain http (the local service); nothing else may.
    const QUrl& base = m_dependencies.webBaseURL;
    // Both paths get a closing slash before the comparison: a base of "/app" admits "/app" and
    // "/app/new" but not "/apple". port() is -1 when none is written, so a spelled-out default
    // port does not match an absent one.
    const QString basePath = base.path().endsWith(u'/') ? base.path() : base.path() + u'/';
    return url.scheme() == base.scheme() && url.host() == base.host() && url.port() == base.port()
        && url.userInfo().isEmpty() && (url.path() + u'/').startsWith(basePath);
}

void AppUpdateService::openDownloadPage()
{
    if (!availableUpdate.get()) {
        m_logger.error("No update available to download");
        return;
    }
    // A copy, because assigning updateError can notify listeners, and one of them could clear the
    // offer while it is still in use.
    const AppUpdate update = *availableUpdate.get();
    updateError = std::nullopt;
    const QUrl url(update.downloadURL, QUrl::StrictMode);
    if (update.downloadURL.isEmpty() || !url.isValid() || url.isRelative() || !mayOpen(url)) {
        updateError = UpdateError {UpdateError::Kind::invalidURL, 0, {}}.errorDescription();
        return;
    }
    m_logger.info("Opening manual update download for v{}: {}", update.version, url);
    m_dependencies.openBrowser(url);
}

} // namespace tessaroy::views
