#include "WebRoutes.h"

#include "HttpExchange.h"

#include <algorithm>
#include <cctype>
#include <fmt/core.h>
#include <thread>

namespace tessaroy::accountservice {

namespace {

constexpr size_t maximumEmailLength = 254;
constexpr size_t maximumDisplayNameLength = 100;

// Provider names the page accepts, with the label it shows; anything else is refused rather than
// echoed into the page.
std::optional<std::string_view> providerLabel(std::string_view provider)
{
    if (provider == "google") {
        return "Google";
    }
    if (provider == "apple") {
        return "Apple";
    }
    return std::nullopt;
}

// What the app binds a sign-in with ("state", "code_challenge"): token text of a sane length, so it
// can be echoed into the page and the link unescaped. Absent is fine; anything else is refused.
bool isBindingText(const std::string& text)
{
    return text.size() <= 128 && std::ranges::all_of(text, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '~';
    });
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

void answerPage(httplib::Response& response, int status, std::string_view title, std::string_view body)
{
    response.status = status;
    response.set_content(
        fmt::format("<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>{0}</title></head>\n"
                    "<body><h1>{0}</h1>\n{1}\n</body></html>\n",
            title, body),
        "text/html; charset=utf-8");
}

} // namespace

WebRoutes::WebRoutes(
    SessionStore& store, FunnelEventLog& events, const ServiceOptions& options, std::string origin)
    : m_store(store)
    , m_events(events)
    , m_options(options)
    , m_origin(std::move(origin))
{
}

void WebRoutes::install(httplib::Server& server)
{
    server.Get("/", [this](const auto& request, auto& response) { signInPage(request, response); });
    server.Post("/sign-in", [this](const auto& request, auto& response) { signIn(request, response); });
    server.Get("/support", [](const auto&, auto& response) {
        answerPage(response, 200, "Tessaroy Support",
            "<p>This is the local account service. Support pages are served by the production web "
            "service.</p>");
    });
    server.Get("/api/app-updates/latest",
        [this](const auto& request, auto& response) { latestUpdate(request, response); });
    server.Post("/api/funnel/app-event",
        [this](const auto& request, auto& response) { funnelEvent(request, response); });
    server.Get("/api/funnel/app-event/recent",
        [this](const auto&, auto& response) { answerJson(response, 200, m_events.recent()); });
}

void WebRoutes::signInPage(const httplib::Request& request, httplib::Response& response) const
{
    const std::string provider
        = request.has_param("provider") ? request.get_param_value("provider") : "google";
    const auto label = providerLabel(provider);
    if (!label) {
        answerPage(response, 400, "Sign-in failed", "<p>Unknown sign-in provider.</p>");
        return;
    }
    const std::string state = request.get_param_value("state");
    const std::string challenge = request.get_param_value("code_challenge");
    const std::string method = request.get_param_value("code_challenge_method");
    if (!isBindingText(state) || !isBindingText(challenge)
        || (!challenge.empty() && method != "s256" && method != "S256")) {
        answerPage(response, 400, "Sign-in failed", "<p>Malformed sign-in request.</p>");
        return;
    }
    answerPage(response, 200, "Sign in to Tessaroy",
        fmt::format("<p>Local account service: signing in with {0} makes a local test account.</p>\n"
                    "<form method=\"post\" action=\"/sign-in\">\n"
                    "<input type=\"hidden\" name=\"provider\" value=\"{1}\">\n"
                    "<input type=\"hidden\" name=\"state\" value=\"{2}\">\n"
                    "<input type=\"hidden\" name=\"code_challenge\" value=\"{3}\">\n"
                    "<p><label>Email <input name=\"email\" type=\"email\" value=\"developer@tessaroy.test\" "
                    "required></label></p>\n"
                    "<p><label>Display name <input name=\"display_name\" value=\"\"></label></p>\n"
                    "<p><button type=\"submit\">Sign in</button></p>\n"
                    "</form>",
            *label, provider, state, challenge));
}

void WebRoutes::signIn(const httplib::Request& request, httplib::Response& response)
{
    const std::string provider = request.get_param_value("provider");
    const std::string email = trimmed(request.get_param_value("email"));
    const std::string displayName = trimmed(request.get_param_value("display_name"));
    const std::string state = request.get_param_value("state");
    const std::string challenge = request.get_param_value("code_challenge");
    if (!providerLabel(provider) || email.empty() || email.size() > maximumEmailLength
        || email.find('@') == std::string::npos || displayName.size() > maximumDisplayNameLength
        || !isBindingText(state) || !isBindingText(challenge)) {
        answerPage(response, 400, "Sign-in failed",
            "<p>Give a known provider, an e-mail address and a display name of at most 100 characters.</p>");
        return;
    }
    // With a PKCE challenge the link carries a one-time code, worthless without the app's
    // verifier; without one, the tokens themselves. Tokens, codes and the binding are base64url
    // text and the id a UUID, so they need no escaping in the URL or the page.
    std::string appLink;
    if (challenge.empty()) {
        const IssuedSession session = m_store.signIn(email, displayName, provider);
        appLink = fmt::format("tessaroy://auth?access_token={}&user_id={}&refresh_token={}",
            session.accessToken, session.user.id, session.refreshToken);
    } else {
        appLink = fmt::format(
            "tessaroy://auth?code={}", m_store.issueCode(email, displayName, provider, challenge));
    }
    if (!state.empty()) {
        appLink += fmt::format("&state={}", state);
    }
    response.set_header("Location", appLink);
    response.set_header("Cache-Control", "no-store");
    answerPage(response, 303, "Signed in",
        fmt::format("<p>If Tessaroy did not open, <a href=\"{}\">open Tessaroy</a>.</p>", appLink));
}

void WebRoutes::latestUpdate(const httplib::Request& request, httplib::Response& response) const
{
    if (m_options.updateDelay.count() > 0) {
        std::this_thread::sleep_for(m_options.updateDelay);
    }
    if (!m_options.newerBuild) {
        response.status = 204;
        return;
    }
    // Without a version of its own the offer keeps the app's version, so only the build is newer.
    std::string version = m_options.newerVersion.value_or(request.get_header_value("X-Current-Version"));
    if (version.empty()) {
        version = "1.0.0";
    }
    answerJson(response, 200,
        {{"version", version}, {"buildNumber", *m_options.newerBuild},
            {"releaseDate", m_options.updateBadDate ? "2026-12-01T09:30:00Z" : "2026-12-01T09:30:00.000Z"},
            {"downloadURL", m_origin + "/support"},
            {"releaseNotes", "A newer local build, offered by the local account service."},
            {"minimumSystemVersion", "12.0"}, {"isCritical", false}});
}

void WebRoutes::funnelEvent(const httplib::Request& request, httplib::Response& response)
{
    const auto token = bearerToken(request);
    const auto account = token ? m_store.userForAccessToken(*token) : std::nullopt;
    if (!account) {
        answerJson(response, 401, {{"error", "invalid_token"}});
        return;
    }
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    const auto metadata = body.is_object() ? body.value("metadata", nlohmann::json()) : nlohmann::json();
    const bool wellFormed = body.is_object() && body.value("eventName", nlohmann::json()).is_string()
        && body.value("path", nlohmann::json()).is_string() && metadata.is_object()
        && std::ranges::all_of(metadata, [](const nlohmann::json& value) { return value.is_string(); });
    if (!wellFormed) {
        answerJson(response, 400, {{"error", "eventName, path and metadata of strings are required"}});
        return;
    }
    m_events.append({{"eventName", body["eventName"]}, {"path", body["path"]}, {"metadata", metadata},
        {"userId", account->id}});
    answerJson(response, 202, {{"accepted", true}});
}

} // namespace tessaroy::accountservice
