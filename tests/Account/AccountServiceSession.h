// What the sign-in tests share: a browser sign-in at the local account service, the redirect it
// ends with, a manager wired to that service, and running a task to its end on the event loop.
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

// Submits the service's sign-in form, as the browser does, and reads the redirect's tokens.
IssuedTokens signInAtService(
    const AccountServiceProcess& service, const std::string& email, const std::string& displayName = {});
QUrl callbackURL(const IssuedTokens& tokens);
QUrl serviceURL(const AccountServiceProcess& service);

// Secrets and clock as given; no real browser ever opens.
account::AuthenticationManager::Dependencies managerDependencies(
    const AccountServiceProcess& service, std::shared_ptr<platform::SecretStore> secrets,
    const platform::WallClock* clock,
    account::OAuthHandler::BrowserOpener openBrowser = [](const QUrl&) { return true; });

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
