// Whether a text can be a token or an id that the account service handed out. Tokens are
// checked against the characters of an OAuth bearer token (letters, digits, "-._~+/" and
// trailing "="), ids against visible ASCII; both at most 16 KiB. Checked where such texts enter
// (links, answers, callers), so none can carry a line break into a request header. Any thread.
#pragma once

#include <QStringView>

namespace tessaroy::account {

bool isTokenText(QStringView text);
bool isIdText(QStringView text);

} // namespace tessaroy::account
