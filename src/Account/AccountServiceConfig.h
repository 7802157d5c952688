// Where the account service lives and the public key it expects, from the build settings. The
// key is public by design yet never logged. Read once, constant afterwards; any thread.
#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

namespace tessaroy::account {

class AccountServiceConfig {
public:
    AccountServiceConfig() = delete;

    // The service's base address; the client appends "auth/v1/user" and "auth/v1/token" to it.
    static const QUrl& projectURL();
    static const QString& anonKey();
    // False while the key is still a template text.
    static bool isConfigured();
    static bool isConfiguredKey(QStringView key);
};

} // namespace tessaroy::account
