/*
 * Keeps secrets in a map keyed by service and account together. Reading, writing and removing
 * check for a set failure before touching the map, while the direct lookup ignores it, so a test
 * can see what is held even as calls fail.
 */
#include "Platform/Secrets/InMemorySecretStore.h"

namespace tessaroy::platform {

QCoro::Task<std::expected<QByteArray, SecretError>> InMemorySecretStore::read(
    QString service, QString account)
{
    if (m_failure)
        co_return std::unexpected(*m_failure);
    const auto item = m_items.find({service, account});
    // Only a missing pair counts as not found; a secret stored with empty bytes is returned as a
    // success.
    if (item == m_items.end())
        co_return std::unexpected(SecretError {SecretError::Status::ItemNotFound});
    co_return item->second;
}

QCoro::Task<std::expected<void, SecretError>> InMemorySecretStore::write(
    QString service, QString account, QByteArray bytes)
{
    if (m_failure)
        co_return std::unexpected(*m_failure);
    m_items[{service, account}] = bytes;
    co_return std::expected<void, SecretError> {};
}

QCoro::Task<std::expected<void, SecretError>> InMemorySecretStore::remove(QString service, QString account)
{
    if (m_failure)
        co_return std::unexpected(*m_failure);
    // Erasing a key that is not there does nothing, so this succeeds either way.
    m_items.erase({service, account});
    co_return std::expected<void, SecretError> {};
}

std::optional<QByteArray> InMemorySecretStore::stored(const QString& service, const QString& account) const
{
    const auto item = m_items.find({service, account});
    if (item == m_items.end())
        return std::nullopt;
    return item->second;
}

} // namespace tessaroy::platform
