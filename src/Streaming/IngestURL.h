// The rules for a streaming server's address: only rtmp:// and rtmps:// with a host are taken,
// and a log shows the address without anything that may hold a secret. Any thread.
#pragma once

#include <QString>

#include <optional>

namespace tessaroy::streaming {

class IngestURL {
public:
    // Why `url` cannot be streamed to, or nothing when it can.
    static std::optional<QString> refusal(const QString& url);
    // Scheme, host and port only: an address may carry a key in its path or query.
    static QString redacted(const QString& url);
};

} // namespace tessaroy::streaming
