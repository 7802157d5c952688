// Reads a sign-in link of the application's scheme ("tessaroy://auth?access_token=…&user_id=…",
// or "tessaroy://auth?code=…"): the tokens or the code it carries, or the log line that says why it
// was refused. Reading a link proves nothing: only the waiting sign-in whose "state" it returns may
// take it, and the account service confirms its tokens before they are adopted.
// Free function; any thread.
#pragma once

#include "Account/OAuthHandler.h"

#include <QString>
#include <QUrl>

#include <expected>

namespace tessaroy::app {

std::expected<account::OAuthHandler::Redirect, QString> parseAuthDeepLink(const QUrl& url);
// Whether the link is addressed to the sign-in ("tessaroy://auth"), whatever its query holds.
bool isAuthDeepLinkAddress(const QUrl& url);

} // namespace tessaroy::app
