// Sign-in links as the application receives them from the system: no credential it accepts is
// empty or holds a NUL, a control character, a space or a byte that was not UTF-8.
#include "App/AuthDeepLink.h"
#include "Targets/FuzzCheck.h"

#include <QUrl>

#include <variant>

namespace tessaroy::fuzz {

namespace {

bool isCleanText(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x21 || c.unicode() == 0x7f || c.isSpace() || c == QChar::ReplacementCharacter)
            return false;
    }
    return true;
}

} // namespace

void fuzzSignInLink(Bytes input)
{
    const QString text
        = QString::fromUtf8(reinterpret_cast<const char*>(input.data()), qsizetype(input.size()));
    const auto redirect = app::parseAuthDeepLink(QUrl(text));
    if (!redirect)
        return;
    if (const auto* code = std::get_if<account::AuthorizationCode>(&*redirect)) {
        fuzzCheck(!code->code.isEmpty() && isCleanText(code->code),
            "no empty code, control character, space or broken UTF-8 is accepted in a code");
        return;
    }
    const auto& credentials = std::get<account::OAuthCredentials>(*redirect);
    fuzzCheck(!credentials.accessToken.isEmpty() && !credentials.userID.isEmpty(),
        "no empty credential is accepted");
    fuzzCheck(isCleanText(credentials.accessToken) && isCleanText(credentials.userID)
            && isCleanText(credentials.refreshToken.value_or(QString())),
        "no control character, space or broken UTF-8 is accepted in a credential");
}

} // namespace tessaroy::fuzz
