// The real SecretStore: the freedesktop Secret Service on the session bus (through
// QtKeychain's libsecret backend). The service name is the item's service, the account its
// key; bytes are stored whole, binary included.
//
// Each call runs as an asynchronous job on the caller's event loop; the thread is never
// blocked. A missing Secret Service reports NoKeychainAvailable.
#pragma once

#include "Platform/Secrets/SecretStore.h"

namespace tessaroy::platform {

class SecretServiceStore final : public SecretStore {
public:
    QCoro::Task<std::expected<QByteArray, SecretError>> read(QString service, QString account) override;
    QCoro::Task<std::expected<void, SecretError>> write(
        QString service, QString account, QByteArray bytes) override;
    QCoro::Task<std::expected<void, SecretError>> remove(QString service, QString account) override;
};

} // namespace tessaroy::platform
