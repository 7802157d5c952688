/*
 * Judges a text by its length and characters alone; whether the service still accepts it is not
 * asked.
 */
#include "Account/TokenText.h"

#include <algorithm>

namespace tessaroy::account {

namespace {

constexpr qsizetype maximumLength = 16 * 1024;

bool isTokenCharacter(QChar character)
{
    const char16_t c = character.unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
        || c == u'.' || c == u'_' || c == u'~' || c == u'+' || c == u'/';
}

} // namespace

bool isTokenText(QStringView text)
{
    if (text.isEmpty() || text.size() > maximumLength)
        return false;
    // The trailing "=" run is cut off before the check: "ab==" leaves "ab" and passes, "a=b" fails
    // on its inner "=", and "==" leaves nothing and fails.
    const QStringView body = text.left(text.size() - [&] {
        qsizetype fill = 0;
        while (fill < text.size() && text[text.size() - 1 - fill] == u'=')
            ++fill;
        return fill;
    }());
    return !body.isEmpty() && std::ranges::all_of(body, isTokenCharacter);
}

bool isIdText(QStringView text)
{
    // Both bounds are exclusive, which rules out the space and DEL.
    return !text.isEmpty() && text.size() <= maximumLength
        && std::ranges::all_of(text, [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

} // namespace tessaroy::account
