/*
 * Writes a session as JSON and reads it back, checking each member's type before use, so that
 * damaged or foreign bytes give no session instead of an exception.
 */
#include "Account/SessionData.h"

#include <nlohmann/json.hpp>

namespace tessaroy::account {

QByteArray SessionData::encoded() const
{
    nlohmann::json json {{"accessToken", accessToken.toStdString()}, {"userID", userID.toStdString()}};
    // An absent token is left out and an empty one written as an empty string, so both come back
    // as they were.
    if (refreshToken)
        json["refreshToken"] = refreshToken->toStdString();
    return QByteArray::fromStdString(json.dump());
}

std::optional<SessionData> SessionData::decoded(const QByteArray& bytes)
{
    // With exceptions turned off, bad input gives a discarded value, which is not an object.
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    const auto text = [&json](const char* key) -> std::optional<QString> {
        const auto member = json.find(key);
        if (member == json.end() || !member->is_string())
            return std::nullopt;
        return QString::fromStdString(member->get<std::string>());
    };
    const auto accessToken = text("accessToken");
    const auto userID = text("userID");
    if (!accessToken || !userID)
        return std::nullopt;
    // text() answers a missing member and one of the wrong type alike, so a refreshToken of 5 has
    // to be refused here.
    const auto refreshMember = json.find("refreshToken");
    if (refreshMember != json.end() && !refreshMember->is_null() && !refreshMember->is_string())
        return std::nullopt;
    return SessionData {*accessToken, *userID, text("refreshToken")};
}

} // namespace tessaroy::account
