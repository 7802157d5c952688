// Asks the maker's web service whether a newer build exists and publishes the answer: the update
// banner and badge show `availableUpdate`, the manual check shows `updateError`. It downloads and
// installs nothing; openDownloadPage() shows the update's page in the user's browser, and only an
// https page or one under the configured web address.
//
// One per process (shared()), created on first use; tests make their own with their own
// dependencies. Main thread only. A check that is still running when the service goes away is
// dropped.
#pragma once

#include "Platform/Log/Logger.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Runtime/Task.h"
#include "Platform/Time/Scheduler.h"
#include "Views/Shell/AppUpdate.h"
#include "Views/Shell/UpdateError.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tessaroy::views {

class AppUpdateService : public QObject, public platform::ObservableObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds checkInterval {3600};
    static constexpr int requestTimeoutMs = 60'000;

    struct Dependencies {
        std::shared_ptr<platform::HttpClient> http;
        platform::Scheduler* scheduler = nullptr; // must outlive the service
        // The maker's web service; the check goes to its "/api/app-updates/latest".
        QUrl webBaseURL;
        QString currentVersion;
        QString currentBuild;
        QString systemVersion;
        std::function<bool(const QUrl&)> openBrowser;
        int requestTimeoutMs = AppUpdateService::requestTimeoutMs;

        // The build settings, the system scheduler and browser, the running build.
        static Dependencies production();
    };

    static AppUpdateService& shared();

    explicit AppUpdateService(Dependencies dependencies);
    ~AppUpdateService() override;

    platform::Published<std::optional<AppUpdate>> availableUpdate {this};
    platform::Published<bool> isCheckingForUpdates {this, false};
    platform::Published<std::optional<QString>> updateError {this};

    const QString& updateCheckURL() const { return m_updateCheckURL; }
    const QString& currentVersion() const { return m_dependencies.currentVersion; }

    // One silent check now, then one every checkInterval; a second start leaves one timer.
    void startAutomaticUpdateChecks();
    void stopAutomaticUpdateChecks();
    bool isCheckingAutomatically() const { return m_checkTimer.isActive(); }

    // `silent` checks never write updateError. Returns when the check is over; never fails.
    QCoro::Task<void> checkForUpdates(bool silent);
    void openDownloadPage();

    // "major.minor.patch" of the running system (the kernel's release here).
    static QString runningSystemVersion();

private:
    QCoro::Task<std::expected<std::optional<AppUpdate>, UpdateError>> fetchLatest();
    bool mayOpen(const QUrl& url) const;

    std::shared_ptr<bool> m_lifetime = std::make_shared<bool>(true);
    Dependencies m_dependencies;
    QString m_updateCheckURL;
    platform::Logger m_logger {"app.tessaroy", "Updates"};
    platform::TimerHandle m_checkTimer;
};

} // namespace tessaroy::views
