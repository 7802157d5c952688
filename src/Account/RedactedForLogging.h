// The text of a URL that may carry sign-in tokens, fit for a log line: the values of the items
// named "access_token", "refresh_token", "id_token", "token", "token_hash" and "code" (exactly,
// case included) become "[redacted]", in the query and in a fragment written like a query.
// Everything else stays as it was. Never fails. Any thread.
#pragma once

#include <QString>
#include <QUrl>

namespace tessaroy::account {

QString redactedForLogging(const QUrl& url);

} // namespace tessaroy::account
