#include "SessionStore.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUuid>

namespace tessaroy::accountservice {

namespace {

std::string randomRefreshToken()
{
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).toStdString();
}

} // namespace

SessionStore::SessionStore(const TokenSigner& signer, std::chrono::seconds tokenLifetime)
    : m_signer(signer)
    , m_tokenLifetime(tokenLifetime)
{
}

IssuedSession SessionStore::signIn(
    const std::string& email, const std::string& displayName, const std::string& provider)
{
    std::lock_guard lock(m_mutex);
    return issue(account(email, displayName, provider));
}

std::string SessionStore::issueCode(const std::string& email, const std::string& displayName,
    const std::string& provider, const std::string& codeChallenge)
{
    std::lock_guard lock(m_mutex);
    const AccountUser& user = account(email, displayName, provider);
    std::string code = randomRefreshToken();
    m_pendingCodes.emplace(code, PendingCode {user.id, codeChallenge});
    return code;
}

std::optional<IssuedSession> SessionStore::exchangeCode(std::string_view code, std::string_view codeVerifier)
{
    std::lock_guard lock(m_mutex);
    const auto pending = m_pendingCodes.find(std::string(code));
    if (pending == m_pendingCodes.end()) {
        return std::nullopt;
    }
    const PendingCode spent = pending->second;
    m_pendingCodes.erase(pending);
    const QByteArray challenge
        = QCryptographicHash::hash(
            QByteArray::fromStdString(std::string(codeVerifier)), QCryptographicHash::Sha256)
              .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    if (challenge.toStdString() != spent.codeChallenge) {
        return std::nullopt;
    }
    return issue(m_usersById.at(spent.userId));
}

AccountUser& SessionStore::account(
    const std::string& email, const std::string& displayName, const std::string& provider)
{
    auto known = m_userIdsByEmail.find(email);
    if (known == m_userIdsByEmail.end()) {
        AccountUser user {
            QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(), email, displayName, provider};
        known = m_userIdsByEmail.emplace(email, user.id).first;
        m_usersById.emplace(user.id, std::move(user));
    }
    AccountUser& user = m_usersById.at(known->second);
    user.displayName = displayName;
    user.provider = provider;
    return user;
}

std::optional<IssuedSession> SessionStore::refresh(std::string_view refreshToken)
{
    std::lock_guard lock(m_mutex);
    auto entry = m_userIdsByRefreshToken.find(std::string(refreshToken));
    if (entry == m_userIdsByRefreshToken.end()) {
        return std::nullopt;
    }
    const std::string userId = entry->second;
    m_userIdsByRefreshToken.erase(entry);
    return issue(m_usersById.at(userId));
}

std::optional<AccountUser> SessionStore::userForAccessToken(std::string_view accessToken) const
{
    const auto claims = m_signer.verify(accessToken, std::chrono::system_clock::now());
    if (!claims) {
        return std::nullopt;
    }
    std::lock_guard lock(m_mutex);
    const auto user = m_usersById.find(claims->userId);
    if (user == m_usersById.end()) {
        return std::nullopt;
    }
    return user->second;
}

IssuedSession SessionStore::issue(const AccountUser& user)
{
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch())
                         .count();
    const auto expiresAt = now + m_tokenLifetime.count();
    IssuedSession session {m_signer.mint({user.id, user.email, now, expiresAt}), randomRefreshToken(),
        m_tokenLifetime.count(), expiresAt, user};
    m_userIdsByRefreshToken.emplace(session.refreshToken, user.id);
    return session;
}

} // namespace tessaroy::accountservice
