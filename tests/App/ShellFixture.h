// The application with every session object pointed at one local account service, a private
// in-memory secret store and a manual clock for its timers. Main thread only.
#pragma once

#include "Account/AuthenticationManager.h"
#include "Account/OAuthCredentials.h"
#include "AccountServiceProcess.h"
#include "App/AppFunnelTelemetry.h"
#include "App/TessaroyApp.h"
#include "Platform/Secrets/InMemorySecretStore.h"
#include "Platform/Time/ManualClock.h"
#include "Views/Shell/AppUpdateService.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace tessaroy::test {

class ShellFixture {
public:
    explicit ShellFixture(const QStringList& serviceFlags = {});

    // A fresh application on the same service and secret store, as after a restart; with a
    // factory, its main windows are built with it.
    std::unique_ptr<app::TessaroyApp> start(std::optional<views::MainWindowFactory> mainWindowFactory = std::nullopt,
        std::unique_ptr<production::RecordingServiceInterface> recordingService = {});
    // Signs in at the service's browser page and returns the link it redirects to.
    QUrl signInLink(const QString& email = QStringLiteral("ann@example.com"));

    QUrl serviceURL() const;

    AccountServiceProcess service;
    std::shared_ptr<platform::InMemorySecretStore> secrets
        = std::make_shared<platform::InMemorySecretStore>();
    std::shared_ptr<platform::HttpClient> http = std::make_shared<platform::HttpClient>();
    platform::ManualClock clock;
    QList<QUrl> browserOpened;
    std::unique_ptr<views::AppUpdateService> updates;
    std::unique_ptr<app::AppFunnelTelemetry> telemetry;
    QTemporaryDir projects;
};

} // namespace tessaroy::test
