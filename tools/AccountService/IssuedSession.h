// The tokens handed out at a sign-in or a refresh, with the user they belong to; a plain value.
#pragma once

#include "AccountUser.h"

#include <cstdint>
#include <string>

namespace tessaroy::accountservice {

struct IssuedSession {
    std::string accessToken;
    std::string refreshToken;
    int64_t expiresInSeconds = 0;
    // Seconds since 1970-01-01 00:00:00 UTC.
    int64_t expiresAtSeconds = 0;
    AccountUser user;
};

} // namespace tessaroy::accountservice
