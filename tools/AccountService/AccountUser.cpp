/*
 * Writes an account as its user record in JSON; nlohmann finds the function by its name whenever
 * an account is converted.
 */
#include "AccountUser.h"

#include <nlohmann/json.hpp>

namespace tessaroy::accountservice {

void to_json(nlohmann::json& json, const AccountUser& user)
{
    // Starts as an object, so without a display name the record holds {} and not null.
    nlohmann::json metadata = nlohmann::json::object();
    if (!user.displayName.empty()) {
        metadata["display_name"] = user.displayName;
    }
    json = {{"id", user.id}, {"aud", "authenticated"}, {"role", "authenticated"}, {"email", user.email},
        {"app_metadata", {{"provider", user.provider}, {"providers", {user.provider}}}},
        {"user_metadata", metadata}};
}

} // namespace tessaroy::accountservice
