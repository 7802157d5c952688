// The addresses of the maker's web service that the sign-in road opens: the sign-in page, for one
// identity provider or for the browser road, and the support page. A value made from the web
// base address (a build setting, or the local service in tests); any thread.
#pragma once

#include <QUrl>
#include <optional>

namespace tessaroy::account {

enum class SignInProvider { google, apple };

class MakerWebsite {
public:
    explicit MakerWebsite(QUrl baseURL);
    static MakerWebsite fromBuildSettings();

    // "/?auth=1&provider=<name>&open_in_app=true", or "/?auth=1&open_in_app=true" without a
    // provider. Invalid when the base address is not an absolute web address.
    QUrl signInPage(std::optional<SignInProvider> provider = std::nullopt) const;
    QUrl supportPage() const;

private:
    QUrl pageAt(const QString& path, const QString& query) const;

    QUrl m_baseURL;
};

} // namespace tessaroy::account
