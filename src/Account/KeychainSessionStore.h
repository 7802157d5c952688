// Keeps the one sign-in session in the secret store, as the item of service
// "app.tessaroy.session" (tests name their own) and account "current_user". Operations run one at a time in
// the order they were called, so a sign-out's removal never overtakes the save of the sign-in before it.
// Owned by the AuthenticationManager; main thread only.
// On Linux the keychain is the freedesktop Secret Service, through the injected SecretStore.
#pragma once

#include "Account/SessionData.h"
#include "Platform/Secrets/SecretStore.h"

#include <QFuture>
#include <memory>

namespace tessaroy::account {

class KeychainSessionStore {
public:
    static constexpr auto service = "app.tessaroy.session";
    static constexpr auto account = "current_user";

    KeychainSessionStore(std::shared_ptr<platform::SecretStore> secrets, QString serviceName);

    // The stored session; absent when there is none or its bytes are not a session.
    QCoro::Task<std::optional<SessionData>> load();
    QCoro::Task<std::expected<void, platform::SecretError>> save(SessionData session);
    // Removing a missing item succeeds.
    QCoro::Task<std::expected<void, platform::SecretError>> clear();

private:
    // Waits for the operations called before; the returned promise must be finished when done.
    QCoro::Task<QPromise<void>> takeTurn();

    std::shared_ptr<platform::SecretStore> m_secrets;
    const QString m_service;
    QFuture<void> m_lastOperation;
};

} // namespace tessaroy::account
