#include "SessionStore.h"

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
    return issue(user);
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
