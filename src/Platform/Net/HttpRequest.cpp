/*
 * Serialises a JSON value into a request's body and labels it to match.
 */
#include "Platform/Net/HttpRequest.h"

#include <nlohmann/json.hpp>

namespace tessaroy::platform {

void HttpRequest::setJsonBody(const nlohmann::json& json)
{
    // The default strict handler would throw on invalid UTF-8.
    const std::string text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    body = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    headers.set("Content-Type", "application/json");
}

} // namespace tessaroy::platform
