// The stored form of a sign-in session: a compact JSON object with "accessToken", "userID" and,
// when there is one, "refreshToken". Holds secrets: only the secret store sees its bytes. A value.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tessaroy::account {

struct SessionData {
    QString accessToken;
    QString userID;
    std::optional<QString> refreshToken;

    QByteArray encoded() const;
    // Absent for bytes that are not a JSON object with string "accessToken" and "userID"; a
    // missing or null "refreshToken" is no refresh token, further members are ignored.
    static std::optional<SessionData> decoded(const QByteArray& bytes);

    bool operator==(const SessionData&) const = default;
};

} // namespace tessaroy::account
