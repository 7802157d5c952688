#include "Account/AuthenticationManager.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using tessaroy::account::AuthenticationManager;

namespace {

QString tokenWithPayload(const QByteArray& payload)
{
    return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.%1.c2ln")
        .arg(QString::fromLatin1(
            payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
}

QDateTime utcSeconds(qint64 milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds, QTimeZone::utc());
}

} // namespace

TEST(JwtExpiry, ReadsTheExpiryOfThePayload)
{
    const struct {
        const char* name;
        QString token;
        std::optional<QDateTime> expiry;
    } cases[] = {
        {"integral exp", tokenWithPayload(R"({"exp":1700000000})"), utcSeconds(1700000000000)},
        {"fractional exp keeps its fraction", tokenWithPayload(R"({"exp":1700000000.25})"),
            utcSeconds(1700000000250)},
        {"two pieces are enough", tokenWithPayload(R"({"exp":1})").section(u'.', 0, 1), utcSeconds(1000)},
        {"empty pieces are dropped", QStringLiteral("..") + tokenWithPayload(R"({"exp":2})"),
            utcSeconds(2000)},
        // 14 characters (2 past a multiple of 4) need "==", 15 need "=", 9 would need "===".
        {"fourteen characters get ==", QStringLiteral("h.eyJleHAiOjEyfQ.s"), utcSeconds(12000)},
        {"fifteen characters get =", QStringLiteral("h.eyJleHAiOjEyM30.s"), utcSeconds(123000)},
        {"nine characters cannot be filled", QStringLiteral("h.eyJleHAiO.s"), std::nullopt},
        {"url alphabet", tokenWithPayload(R"({"exp":1,"n":"??>>"})"), utcSeconds(1000)},
        {"no dot", QStringLiteral("eyJleHAiOjEyfQ"), std::nullopt},
        {"one non-empty piece", QStringLiteral(".eyJleHAiOjEyfQ."), std::nullopt},
        {"not base64", QStringLiteral("h.e*J!.s"), std::nullopt},
        {"not json", tokenWithPayload("exp=12"), std::nullopt},
        {"not an object", tokenWithPayload("[12]"), std::nullopt},
        {"exp as a string", tokenWithPayload(R"({"exp":"1700000000"})"), std::nullopt},
        {"exp as a boolean", tokenWithPayload(R"({"exp":true})"), std::nullopt},
        {"no exp", tokenWithPayload(R"({"iat":1})"), std::nullopt},
        {"exp out of range", tokenWithPayload(R"({"exp":1e300})"), std::nullopt},
    };
    for (const auto& check : cases)
        EXPECT_EQ(AuthenticationManager::jwtExpirationDate(check.token), check.expiry) << check.name;
}

TEST(JwtExpiry, RefreshIsDueWithinTheLeeway)
{
    const QString token = tokenWithPayload(R"({"exp":1700000300})");
    const QDateTime now = utcSeconds(1700000000000);
    EXPECT_TRUE(AuthenticationManager::accessTokenNeedsRefresh(token, now, 300))
        << "expiry equals now + leeway";
    EXPECT_FALSE(AuthenticationManager::accessTokenNeedsRefresh(token, now.addSecs(-1), 300));
    EXPECT_TRUE(AuthenticationManager::accessTokenNeedsRefresh(token, now.addSecs(400), 0))
        << "already expired";
    EXPECT_FALSE(
        AuthenticationManager::accessTokenNeedsRefresh(QStringLiteral("opaque"), now.addYears(50), 300))
        << "a token without a readable expiry is handed out as it is";
}
