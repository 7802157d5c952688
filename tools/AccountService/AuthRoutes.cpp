/*
 * Answers two requests of the account service: whose access token this is, and a session in return
 * for a refresh token or a sign-in code. Both handlers check the API key, then the request's own
 * fields, and only then ask the session store. A refusal is JSON too, with 401 for the key or
 * access token and 400 for a token request.
 */
#include "AuthRoutes.h"

#include "HttpExchange.h"

namespace tessaroy::accountservice {

AuthRoutes::AuthRoutes(SessionStore& store, std::string anonKey)
    : m_store(store)
    , m_anonKey(std::move(anonKey))
{
}

// The handlers hold this pointer, so the object has to outlive the server's use of them.
void AuthRoutes::install(httplib::Server& server)
{
    server.Get("/auth/v1/user", [this](const auto& request, auto& response) { user(request, response); });
    server.Post("/auth/v1/token", [this](const auto& request, auto& response) { token(request, response); });
}

// Writes the refusal itself, so a caller that gets false just returns.
bool AuthRoutes::acceptApiKey(const httplib::Request& request, httplib::Response& response) const
{
    if (request.get_header_value("apikey") == m_anonKey) {
        return true;
    }
    answerJson(response, 401, {{"message", "Invalid API key"}});
    return false;
}

void AuthRoutes::user(const httplib::Request& request, httplib::Response& response) const
{
    if (!acceptApiKey(request, response)) {
        return;
    }
    const auto token = bearerToken(request);
    // Without a bearer token the store is not asked, and the answer is the same 401.
    const auto account = token ? m_store.userForAccessToken(*token) : std::nullopt;
    if (!account) {
        answerJson(
            response, 401, {{"error", "invalid_token"}, {"message", "Invalid or expired access token"}});
        return;
    }
    answerJson(response, 200, *account);
}

void AuthRoutes::token(const httplib::Request& request, httplib::Response& response)
{
    if (!acceptApiKey(request, response)) {
        return;
    }
    const std::string grantType = request.get_param_value("grant_type");
    if (grantType != "refresh_token" && grantType != "pkce") {
        answerJson(response, 400, {{"error", "unsupported_grant_type"}});
        return;
    }
    // Parsing without exceptions turns bad JSON into a discarded value, which is no object and so
    // counts as missing fields.
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    const auto text = [&body](const char* key) {
        // The object check comes first because value() throws on other types.
        return body.is_object() && body.value(key, nlohmann::json()).is_string();
    };
    if (grantType == "pkce" ? !text("auth_code") || !text("code_verifier") : !text("refresh_token")) {
        answerJson(response, 400,
            {{"error", "invalid_request"},
                {"error_description",
                    grantType == "pkce" ? "auth_code and code_verifier required" : "refresh_token missing"}});
        return;
    }
    // The fields are known to be strings by now, so get() cannot throw.
    const auto session = grantType == "pkce"
        ? m_store.exchangeCode(body["auth_code"].get<std::string>(), body["code_verifier"].get<std::string>())
        : m_store.refresh(body["refresh_token"].get<std::string>());
    if (!session) {
        answerJson(response, 400,
            {{"error", "invalid_grant"},
                {"error_description",
                    grantType == "pkce" ? "Invalid code or verifier" : "Invalid Refresh Token"}});
        return;
    }
    answerJson(response, 200,
        {{"access_token", session->accessToken}, {"token_type", "bearer"},
            {"expires_in", session->expiresInSeconds}, {"expires_at", session->expiresAtSeconds},
            {"refresh_token", session->refreshToken}, {"user", session->user}});
}

} // namespace tessaroy::accountservice
