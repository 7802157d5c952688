/*
 * Tests a text one UTF-16 unit at a time, so a character beyond U+FFFF, a surrogate pair, fails
 * too.
 */
#include "Account/CredentialText.h"

#include <algorithm>

namespace tessaroy::account {

bool isCredentialText(const QString& text)
{
    return !text.isEmpty() && std::ranges::none_of(text, [](QChar c) {
        return c.isSpace() || c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter
            || c.isSurrogate();
    });
}

} // namespace tessaroy::account
