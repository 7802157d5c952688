#include "HttpExchange.h"

#include <strings.h>

namespace tessaroy::accountservice {

std::optional<std::string> bearerToken(const httplib::Request& request)
{
    constexpr std::string_view scheme = "Bearer ";
    const std::string header = request.get_header_value("Authorization");
    if (header.size() <= scheme.size() || strncasecmp(header.c_str(), scheme.data(), scheme.size()) != 0) {
        return std::nullopt;
    }
    return header.substr(scheme.size());
}

void answerJson(httplib::Response& response, int status, const nlohmann::json& body)
{
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

} // namespace tessaroy::accountservice
