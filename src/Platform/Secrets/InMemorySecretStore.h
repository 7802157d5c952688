// A SecretStore held in memory, for the tests of code that keeps secrets. Behaves like the
// real store (replace on write, not found on a missing read, quiet remove) and can be told
// to fail every call with a given error, to test how callers handle a refusing store.
//
// Main thread (or the one thread of the test) only.
#pragma once

#include "Platform/Secrets/SecretStore.h"

#include <map>
#include <optional>
#include <utility>

namespace tessaroy::platform {

class InMemorySecretStore final : public SecretStore {
public:
    QCoro::Task<std::expected<QByteArray, SecretError>> read(QString service, QString account) override;
    QCoro::Task<std::expected<void, SecretError>> write(
        QString service, QString account, QByteArray bytes) override;
    QCoro::Task<std::expected<void, SecretError>> remove(QString service, QString account) override;

    // While set, every call fails with this error and changes nothing.
    void setFailure(std::optional<SecretError> failure) { m_failure = std::move(failure); }

    // What the store holds for the pair, without going through a task.
    std::optional<QByteArray> stored(const QString& service, const QString& account) const;

private:
    std::map<std::pair<QString, QString>, QByteArray> m_items;
    std::optional<SecretError> m_failure;
};

} // namespace tessaroy::platform
