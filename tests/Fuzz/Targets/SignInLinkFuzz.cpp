// Sign-in links as the application receives them from the system: no credential it accepts is
// empty or holds a NUL, a control character, a space or a byte that was not UTF-8.
#include "App/AuthDeepLink.h"
#include "Targets/FuzzCheck.h"

#include <QUrl>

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
    const auto credentials = app::parseAuthDeepLink(QUrl(text));
    if (!credentials)
        return;
    fuzzCheck(!credentials->accessToken.isEmpty() && !credentials->userID.isEmpty(),
        "no empty credential is accepted");
    fuzzCheck(isCleanText(credentials->accessToken) && isCleanText(credentials->userID)
            && isCleanText(credentials->refreshToken.value_or(QString())),
        "no control character, space or broken UTF-8 is accepted in a credential");
}

} // namespace tessaroy::fuzz
