// Reads a sign-in link of the application's scheme ("tessaroy://auth?access_token=…&user_id=…"):
// the tokens it carries, or the log line that says why it was refused. Reading a link proves
// nothing about its tokens; the account service confirms them before they are adopted.
// Free function; any thread.
#pragma once

#include "Account/OAuthCredentials.h"

#include <QString>
#include <QUrl>

#include <expected>

namespace tessaroy::app {

std::expected<account::OAuthCredentials, QString> parseAuthDeepLink(const QUrl& url);

} // namespace tessaroy::app
