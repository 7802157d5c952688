// The streaming platforms of the output controls' picker, in picker order, with the RTMP ingest
// address each writes into the server field ("Custom" writes none). Constants; any thread.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tessaroy::views {

struct StreamingPlatformPreset {
    StreamingPlatformPreset() = delete;

    static inline const QString youTube = QStringLiteral("YouTube");
    static inline const QString twitch = QStringLiteral("Twitch");
    static inline const QString facebook = QStringLiteral("Facebook");
    static inline const QString custom = QStringLiteral("Custom");

    // "YouTube", "Twitch", "Facebook", "Custom".
    static const QStringList& names();
    // The ingest address of a named platform (exact, case-sensitive); none for "Custom" and any
    // other name.
    static std::optional<QString> ingestURL(const QString& platform);
};

} // namespace tessaroy::views
