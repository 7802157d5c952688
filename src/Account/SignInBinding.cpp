/*
 * Makes the random state and verifier of one sign-in and puts the state and the verifier's hash on
 * the page address; the verifier itself stays out of it.
 */
#include "Account/SignInBinding.h"

#include "Account/QueryItem.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace tessaroy::account {

namespace {

constexpr auto base64url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// Without padding, three bytes become four characters: 24 bytes give 32.
QString randomText(qsizetype bytes)
{
    QByteArray random(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(random.begin(), random.end());
    return QString::fromLatin1(random.toBase64(base64url));
}

} // namespace

SignInBinding SignInBinding::fresh()
{
    // 32 random bytes: 43 characters, the shortest verifier PKCE allows.
    return {randomText(24), randomText(32)};
}

QString SignInBinding::codeChallenge() const
{
    return QString::fromLatin1(
        QCryptographicHash::hash(codeVerifier.toLatin1(), QCryptographicHash::Sha256).toBase64(base64url));
}

QUrl SignInBinding::appliedTo(const QUrl& signInPage) const
{
    // An invalid address comes back as it is, with no parameters added.
    if (!signInPage.isValid())
        return signInPage;
    std::vector<QueryItem> items;
    // Split in encoded form, so a percent-encoded separator inside a value is not taken for a real
    // one.
    if (signInPage.hasQuery())
        items = QueryItem::split(signInPage.query(QUrl::FullyEncoded));
    items.push_back({QStringLiteral("state"), state});
    items.push_back({QStringLiteral("code_challenge"), codeChallenge()});
    items.push_back({QStringLiteral("code_challenge_method"), QStringLiteral("s256")});
    QUrl page = signInPage;
    page.setQuery(QueryItem::join(items), QUrl::StrictMode);
    return page;
}

} // namespace tessaroy::account
