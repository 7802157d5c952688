/*
 * Compares the given name with the fixed platform names and returns the matching address.
 */
#include "Views/Main/StreamingPlatformPreset.h"

namespace tessaroy::views {

const QStringList& StreamingPlatformPreset::names()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const QStringList list {youTube, twitch, facebook, custom};
    return list;
}

std::optional<QString> StreamingPlatformPreset::ingestURL(const QString& platform)
{
    if (platform == twitch)
        return QStringLiteral("rtmp://live.twitch.tv/app");
    if (platform == youTube)
        return QStringLiteral("rtmp://a.rtmp.youtube.com/live2");
    if (platform == facebook)
        return QStringLiteral("rtmp://live-api-s.facebook.com:80/rtmp/");
    return std::nullopt;
}

} // namespace tessaroy::views
