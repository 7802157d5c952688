/*
 * Makes page addresses by putting a new path and query on one base address. The public methods
 * choose only these two; pageAt() checks the base at each call and answers an unusable one with an
 * empty, invalid QUrl.
 */
#include "Account/MakerWebsite.h"

#include <BuildSettings.h>

namespace tessaroy::account {

MakerWebsite::MakerWebsite(QUrl baseURL)
    : m_baseURL(std::move(baseURL))
{
}

MakerWebsite MakerWebsite::fromBuildSettings()
{
    // Strict parsing makes a malformed setting an invalid QUrl instead of a corrected one.
    return MakerWebsite(QUrl(QString::fromUtf8(build::kWebBaseUrl), QUrl::StrictMode));
}

QUrl MakerWebsite::signInPage(std::optional<SignInProvider> provider) const
{
    if (!provider)
        return pageAt(QStringLiteral("/"), QStringLiteral("auth=1&open_in_app=true"));
    return pageAt(QStringLiteral("/"),
        *provider == SignInProvider::google ? QStringLiteral("auth=1&provider=google&open_in_app=true")
                                            : QStringLiteral("auth=1&provider=apple&open_in_app=true"));
}

QUrl MakerWebsite::supportPage() const
{
    return pageAt(QStringLiteral("/support"), {});
}

QUrl MakerWebsite::pageAt(const QString& path, const QString& query) const
{
    const QString scheme = m_baseURL.scheme();
    if (!m_baseURL.isValid() || m_baseURL.host().isEmpty() || (scheme != u"https" && scheme != u"http"))
        return {};
    // Scheme, host and port stay, but a path in the base is dropped: with a base path of /app the
    // support page is /support, not /app/support.
    QUrl page = m_baseURL.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    page.setPath(path);
    if (!query.isEmpty())
        page.setQuery(query);
    return page;
}

} // namespace tessaroy::account
