// What an access token says about its holder; a plain value.
#pragma once

#include <cstdint>
#include <string>

namespace tessaroy::accountservice {

struct TokenClaims {
    std::string userId;
    std::string email;
    // Seconds since 1970-01-01 00:00:00 UTC.
    int64_t issuedAtSeconds = 0;
    int64_t expiresAtSeconds = 0;
};

} // namespace tessaroy::accountservice
