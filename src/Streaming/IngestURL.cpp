/*
 * Checks a typed server address before it is streamed to, and builds the short form of it that may
 * go into a log.
 */
#include "Streaming/IngestURL.h"

#include <QUrl>

namespace tessaroy::streaming {

std::optional<QString> IngestURL::refusal(const QString& url)
{
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Enter the address of the streaming server.");
    const QUrl parsed(trimmed, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != u"rtmp" && scheme != u"rtmps") || parsed.host().isEmpty())
        return QStringLiteral("The server address must start with rtmp:// or rtmps:// and name a host.");
    return std::nullopt;
}

QString IngestURL::redacted(const QString& url)
{
    const QUrl parsed(url.trimmed());
    QString shown = parsed.scheme() + QStringLiteral("://") + parsed.host();
    // QUrl gives -1 when no port is named: a host with port 1935 is shown with :1935 after it, one
    // without a port has nothing added.
    if (parsed.port() != -1)
        shown += u':' + QString::number(parsed.port());
    return shown + QStringLiteral("/…");
}

} // namespace tessaroy::streaming
