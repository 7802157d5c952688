/*
 * Wires applications to one local account service, so that tests can sign in, restart and check
 * for updates on a single machine. The constructor builds the update service and the telemetry
 * once, and start() lends them to an application with its own authentication manager and project
 * coordinator. The secret store is shared between starts, which lets a later one find an earlier
 * session. The fixture must outlive its applications, because they hold pointers and callbacks
 * into it.
 */
#include "ShellFixture.h"

#include "Platform/Time/SystemWallClock.h"
#include "Project/ProjectCoordinator.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

namespace tessaroy::test {

ShellFixture::ShellFixture(const QStringList& serviceFlags)
    : service(serviceFlags)
{
    views::AppUpdateService::Dependencies dependencies;
    dependencies.http = http;
    dependencies.scheduler = &clock;
    dependencies.webBaseURL = serviceURL();
    dependencies.currentVersion = QStringLiteral("1.0.0");
    // A service that offers build 101 is newer than this one even when the version text is the
    // same.
    dependencies.currentBuild = QStringLiteral("100");
    dependencies.systemVersion = QStringLiteral("6.1.0");
    dependencies.openBrowser = [this](const QUrl& url) {
        browserOpened << url;
        return true;
    };
    updates = std::make_unique<views::AppUpdateService>(std::move(dependencies));
    telemetry = std::make_unique<app::AppFunnelTelemetry>(
        http, serviceURL().resolved(QUrl(QStringLiteral("/api/funnel/app-event"))));
}

QUrl ShellFixture::serviceURL() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(service.port()));
}

std::unique_ptr<app::TessaroyApp> ShellFixture::start(std::optional<views::MainWindowFactory> mainWindowFactory,
    std::unique_ptr<production::RecordingServiceInterface> recordingService)
{
    account::AuthenticationManager::Dependencies auth {secrets, http, &platform::SystemWallClock::shared(),
        serviceURL(), QStringLiteral("local-anon-key"), account::MakerWebsite(serviceURL()),
        [this](const QUrl& url) {
            browserOpened << url;
            return true;
        },
        &clock};
    auto tessaroy = std::make_unique<app::TessaroyApp>(
        app::TessaroyApp::Dependencies {std::make_unique<account::AuthenticationManager>(std::move(auth)),
            std::make_unique<project::ProjectCoordinator>(clock), updates.get(), telemetry.get(), &clock,
            std::move(mainWindowFactory), std::move(recordingService)});
    // Waiting for a root lets callers read root() straight away; on a timeout the test fails but
    // still gets the application.
    EXPECT_TRUE(spinUntil([&] { return tessaroy->root() != app::TessaroyApp::Root::none; }));
    return tessaroy;
}

QUrl ShellFixture::signInLink(const QString& email)
{
    auto client = service.client();
    // The redirect is read, not followed: the link is in the Location header of the 303 answer.
    // Without an answer the result is an empty URL.
    const auto result = client->Post("/sign-in",
        httplib::Params {{"provider", "google"}, {"email", email.toStdString()}, {"display_name", "Ann"}});
    EXPECT_TRUE(result && result->status == 303);
    return result ? QUrl(QString::fromStdString(result->get_header_value("Location"))) : QUrl();
}

} // namespace tessaroy::test
