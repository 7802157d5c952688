// Whether a token or an account id from outside (a sign-in link, an account service answer) is
// text a credential can be: not empty, and no NUL, control character, space or byte that was not
// UTF-8 (read as the replacement character), which would reach headers, the keychain and logs as
// something other than what was sent. Free function; any thread.
#pragma once

#include <QString>

namespace tessaroy::account {

bool isCredentialText(const QString& text);

} // namespace tessaroy::account
