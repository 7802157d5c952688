// Where the streaming settings form keeps the stream key: the Secret Service item "streamKey" of
// the service "app.tessaroy.streaming", never a settings file. A key that an older build left in
// the settings under "streamKey" is moved into the Secret Service on first read and deleted from
// the settings; it stays in the settings only while the Secret Service refuses to take it, and is
// never written there. Owned by its form; main thread only; the stores outlive it.
#pragma once

#include "Platform/Runtime/Task.h"
#include "Platform/Secrets/SecretError.h"

#include <QString>

#include <expected>
#include <memory>

namespace tessaroy::platform {
class SecretStore;
class UserDefaults;
} // namespace tessaroy::platform

namespace tessaroy::views {

class StreamKeyStore {
public:
    static inline const QString service = QStringLiteral("app.tessaroy.streaming");
    static inline const QString account = QStringLiteral("streamKey");
    static inline const QString legacySettingKey = QStringLiteral("streamKey");

    StreamKeyStore(std::shared_ptr<platform::SecretStore> secrets, platform::UserDefaults& defaults);

    // The stored key; empty when there is none.
    QCoro::Task<std::expected<QString, platform::SecretError>> read();
    QCoro::Task<std::expected<void, platform::SecretError>> write(QString key);

private:
    std::shared_ptr<platform::SecretStore> m_secrets;
    platform::UserDefaults& m_defaults;
};

} // namespace tessaroy::views
