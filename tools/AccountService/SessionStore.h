// The accounts, live refresh tokens and unspent sign-in codes of one run, kept in memory only. Owned by main
// and shared by the request threads; a mutex guards the maps.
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
    // Finds or makes the account like signIn() and hands out a one-time code bound to the PKCE
    // challenge (base64url of the verifier's SHA-256) instead of a session.
    std::string issueCode(const std::string& email, const std::string& displayName,
        const std::string& provider, const std::string& codeChallenge);
    // The session for a code and the verifier of its challenge; the code is spent either way.
    std::optional<IssuedSession> exchangeCode(std::string_view code, std::string_view codeVerifier);
    // The account behind an access token this run issued and that has not expired.
    std::optional<AccountUser> userForAccessToken(std::string_view accessToken) const;

private:
    struct PendingCode {
        std::string userId;
        std::string codeChallenge;
    };

    IssuedSession issue(const AccountUser& user);
    AccountUser& account(
        const std::string& email, const std::string& displayName, const std::string& provider);

    const TokenSigner& m_signer;
    const std::chrono::seconds m_tokenLifetime;
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, AccountUser> m_usersById;
    std::unordered_map<std::string, std::string> m_userIdsByEmail;
    std::unordered_map<std::string, std::string> m_userIdsByRefreshToken;
    std::unordered_map<std::string, PendingCode> m_pendingCodes;
};

} // namespace tessaroy::accountservice
