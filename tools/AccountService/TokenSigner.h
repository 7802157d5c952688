// Mints and checks access tokens as HS256 JSON Web Tokens under a secret drawn at each start, so tokens
// never outlive the process that issued them. Owned by main; const after construction, so any request
// thread may use it.
#pragma once

#include "TokenClaims.h"

#include <QByteArray>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tessaroy::accountservice {

class TokenSigner {
public:
    TokenSigner();

    std::string mint(const TokenClaims& claims) const;
    // The claims of a token this signer minted that has not expired at `now`; nothing otherwise.
    std::optional<TokenClaims> verify(
        std::string_view token, std::chrono::system_clock::time_point now) const;

private:
    QByteArray signature(const QByteArray& signedPart) const;

    QByteArray m_secret;
};

} // namespace tessaroy::accountservice
