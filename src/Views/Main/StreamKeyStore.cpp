/*
 * Both operations are coroutines over one item of the secret store and return failures as values.
 * Reading may also write, when it has to move an old key.
 */
#include "Views/Main/StreamKeyStore.h"

#include "Platform/Secrets/SecretStore.h"
#include "Platform/Settings/UserDefaults.h"

namespace tessaroy::views {

StreamKeyStore::StreamKeyStore(std::shared_ptr<platform::SecretStore> secrets, platform::UserDefaults& defaults)
    : m_secrets(std::move(secrets))
    , m_defaults(defaults)
{
}

QCoro::Task<std::expected<QString, platform::SecretError>> StreamKeyStore::read()
{
    const std::shared_ptr<platform::SecretStore> secrets = m_secrets;
    auto stored = co_await secrets->read(service, account);
    if (stored)
        co_return QString::fromUtf8(*stored);
    // Only a missing item leads on to the old setting. Any other error is returned, or a locked
    // store would look like an empty key.
    if (stored.error().status != platform::SecretError::Status::ItemNotFound)
        co_return std::unexpected(stored.error());
    if (!m_defaults.contains(legacySettingKey))
        co_return QString();
    // A key an older build kept in plain text: into the Secret Service, then out of the file.
    const QString legacy = m_defaults.string(legacySettingKey);
    auto moved = co_await secrets->write(service, account, legacy.toUtf8());
    if (!moved)
        co_return std::unexpected(moved.error());
    // Removed only after the write succeeded; the other order would lose the key if the write
    // failed.
    m_defaults.remove(legacySettingKey);
    m_defaults.sync();
    co_return legacy;
}

QCoro::Task<std::expected<void, platform::SecretError>> StreamKeyStore::write(QString key)
{
    const std::shared_ptr<platform::SecretStore> secrets = m_secrets;
    co_return co_await secrets->write(service, account, key.toUtf8());
}

} // namespace tessaroy::views
