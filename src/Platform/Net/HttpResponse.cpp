/*
 * Turns a received body into a JSON value or an error value.
 */
#include "Platform/Net/HttpResponse.h"

namespace tessaroy::platform {

std::expected<nlohmann::json, NetError> HttpResponse::json() const
{
    // The final false disables parse exceptions; malformed input, an empty body included, yields a
    // discarded value.
    auto parsed = nlohmann::json::parse(body.cbegin(), body.cend(), nullptr, false);
    if (parsed.is_discarded())
        return std::unexpected(NetError::of(NetError::Kind::UndecodableBody));
    return parsed;
}

} // namespace tessaroy::platform
