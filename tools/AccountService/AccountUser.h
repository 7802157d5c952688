// One account of the local account service, as the user record answers it; a plain value.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace tessaroy::accountservice {

struct AccountUser {
    // Lower-case UUID, the form the hosted service gives its user ids.
    std::string id;
    std::string email;
    // Empty when the user gave none; then the record carries no display name.
    std::string displayName;
    std::string provider;
};

void to_json(nlohmann::json& json, const AccountUser& user);

} // namespace tessaroy::accountservice
