// Reading a request's bearer token and answering JSON, shared by the route sets.
#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tessaroy::accountservice {

// The token of an "Authorization: Bearer <token>" header; nothing when the header is missing or empty.
std::optional<std::string> bearerToken(const httplib::Request& request);

void answerJson(httplib::Response& response, int status, const nlohmann::json& body);

} // namespace tessaroy::accountservice
