/*
 * Turns the build's two service constants into a URL and a key, each built at its first use, and
 * tells a filled-in key from a template text.
 */
#include "Account/AccountServiceConfig.h"

#include <BuildSettings.h>

#include <array>

namespace tessaroy::account {

const QUrl& AccountServiceConfig::projectURL()
{
    static const QUrl url(QString::fromUtf8(build::kAccountServiceUrl), QUrl::StrictMode);
    return url;
}

const QString& AccountServiceConfig::anonKey()
{
    static const QString key = QString::fromUtf8(build::kAccountServiceKey);
    return key;
}

bool AccountServiceConfig::isConfigured()
{
    return isConfiguredKey(anonKey());
}

bool AccountServiceConfig::isConfiguredKey(QStringView key)
{
    // Matches anywhere in the key and in this exact case.
    constexpr std::array templateTexts {u"placeholder", u"your-actual", u"paste-your"};
    return std::ranges::none_of(templateTexts, [key](QStringView text) { return key.contains(text); });
}

} // namespace tessaroy::account
