// What the sign-in tests share: a browser sign-in at the local account service, the redirect it
// ends with, a manager wired to that service and to a session item of the test's own, and running
// a task to its end on the event loop.
#pragma once

#include "Account/AuthenticationManager.h"
#include "Support/EventLoop.h"
#include "Tools/AccountService/AccountServiceProcess.h"

#include <QCoroTask>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

namespace tessaroy::test {

struct IssuedTokens {
    QString accessToken;
    QString userID;
    QString refreshToken;
};

// Submits the service's sign-in form without binding, as an outside page could, and reads the
// redirect's tokens.
IssuedTokens signInAtService(
    const AccountServiceProcess& service, const std::string& email, const std::string& displayName = {});
// The token link; it returns the "state" of `signInPage` when that has one.
QUrl callbackURL(const IssuedTokens& tokens, const QUrl& signInPage = {});
// What the browser does with a sign-in page the app opened: submits its form (provider, state and
// PKCE challenge of the page's address) and returns the link the service redirects to.
QUrl browserSignIn(const AccountServiceProcess& service, const QUrl& signInPage, const std::string& email,
    const std::string& displayName = {});
QUrl serviceURL(const AccountServiceProcess& service);
// A sign-in page the app opened, without the binding items it adds to every one.
QUrl withoutBinding(const QUrl& signInPage);
// The secret store's service name of this test process's session item; never the real one.
QString sessionService();

// Secrets and clock as given; no real browser ever opens. Without a scheduler the sign-in wait
// is timed by the application's.
account::AuthenticationManager::Dependencies managerDependencies(
    const AccountServiceProcess& service, std::shared_ptr<platform::SecretStore> secrets,
    const platform::WallClock* clock,
    account::OAuthHandler::BrowserOpener openBrowser = [](const QUrl&) { return true; },
    platform::Scheduler* scheduler = nullptr);

// Spins the event loop until the task ends; none when it did not end in time.
template<typename T>
std::optional<T> finish(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const auto result = std::make_shared<std::optional<T>>();
    auto chained = task.then([result](T value) { result->emplace(std::move(value)); });
    spinUntil([&] { return result->has_value(); }, timeout);
    return *result;
}

inline bool finish(QCoro::Task<void> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const auto done = std::make_shared<bool>(false);
    auto chained = task.then([done] { *done = true; });
    return spinUntil([&] { return *done; }, timeout);
}

} // namespace tessaroy::test
