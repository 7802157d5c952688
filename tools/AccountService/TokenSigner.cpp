#include "TokenSigner.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QUuid>
#include <nlohmann/json.hpp>

namespace tessaroy::accountservice {

namespace {

constexpr auto base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray encodeSegment(const nlohmann::json& value)
{
    const std::string text = value.dump();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size())).toBase64(base64Url);
}

} // namespace

TokenSigner::TokenSigner()
    : m_secret(32, Qt::Uninitialized)
{
    QRandomGenerator::system()->generate(m_secret.begin(), m_secret.end());
}

std::string TokenSigner::mint(const TokenClaims& claims) const
{
    const nlohmann::json header = {{"alg", "HS256"}, {"typ", "JWT"}};
    const nlohmann::json payload
        = {{"sub", claims.userId}, {"email", claims.email}, {"iat", claims.issuedAtSeconds},
            {"exp", claims.expiresAtSeconds}, {"aud", "authenticated"}, {"role", "authenticated"},
            // Keeps two tokens minted in the same second for the same user apart.
            {"jti", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()}};
    const QByteArray signedPart = encodeSegment(header) + '.' + encodeSegment(payload);
    return (signedPart + '.' + signature(signedPart)).toStdString();
}

std::optional<TokenClaims> TokenSigner::verify(
    std::string_view token, std::chrono::system_clock::time_point now) const
{
    const QByteArray text(token.data(), static_cast<qsizetype>(token.size()));
    const qsizetype lastDot = text.lastIndexOf('.');
    if (lastDot < 0) {
        return std::nullopt;
    }
    const QByteArray signedPart = text.left(lastDot);
    if (signature(signedPart) != text.mid(lastDot + 1)) {
        return std::nullopt;
    }
    const qsizetype firstDot = signedPart.indexOf('.');
    if (firstDot < 0) {
        return std::nullopt;
    }
    const auto decoded = QByteArray::fromBase64Encoding(
        signedPart.mid(firstDot + 1), base64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    const auto payload = nlohmann::json::parse(decoded.decoded.toStdString(), nullptr, false);
    if (!payload.is_object() || !payload.value("sub", nlohmann::json()).is_string()
        || !payload.value("email", nlohmann::json()).is_string()
        || !payload.value("iat", nlohmann::json()).is_number_integer()
        || !payload.value("exp", nlohmann::json()).is_number_integer()) {
        return std::nullopt;
    }
    TokenClaims claims {payload["sub"].get<std::string>(), payload["email"].get<std::string>(),
        payload["iat"].get<int64_t>(), payload["exp"].get<int64_t>()};
    const auto nowSeconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    if (claims.expiresAtSeconds <= nowSeconds) {
        return std::nullopt;
    }
    return claims;
}

QByteArray TokenSigner::signature(const QByteArray& signedPart) const
{
    return QMessageAuthenticationCode::hash(signedPart, m_secret, QCryptographicHash::Sha256)
        .toBase64(base64Url);
}

} // namespace tessaroy::accountservice
