// The accounts and live refresh tokens of one run, kept in memory only. Owned by main and shared by
// the request threads; a mutex guards the maps.
#pragma once

#include "IssuedSession.h"
#include "TokenSigner.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessaroy::accountservice {

class SessionStore {
public:
    SessionStore(const TokenSigner& signer, std::chrono::seconds tokenLifetime);

    // Finds the account of `email` (making it on first use) and issues it a fresh session.
    IssuedSession signIn(
        const std::string& email, const std::string& displayName, const std::string& provider);
    // Exchanges a live refresh token for a new session; the old refresh token is spent either way.
    std::optional<IssuedSession> refresh(std::string_view refreshToken);
    // The account behind an access token this run issued and that has not expired.
    std::optional<AccountUser> userForAccessToken(std::string_view accessToken) const;

private:
    IssuedSession issue(const AccountUser& user);

    const TokenSigner& m_signer;
    const std::chrono::seconds m_tokenLifetime;
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, AccountUser> m_usersById;
    std::unordered_map<std::string, std::string> m_userIdsByEmail;
    std::unordered_map<std::string, std::string> m_userIdsByRefreshToken;
};

} // namespace tessaroy::accountservice
