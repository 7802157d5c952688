/*
 * Takes the identity of a file from the file system and carries it to and from the JSON bytes kept
 * as a bookmark. Resolving compares a decoded record with a fresh one for the same path.
 */
#include "Media/MediaFileIdentity.h"

#include "Platform/Json/JsonRecordCodec.h"

#include <QFile>

#include <sys/stat.h>

namespace tessaroy::media {

std::optional<MediaFileIdentity> MediaFileIdentity::of(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    struct stat status {};
    // The numbers describe the target of a link, while `path` stays as given.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    MediaFileIdentity identity;
    identity.path = path;
    identity.device = qint64(status.st_dev);
    identity.inode = qint64(status.st_ino);
    identity.size = qint64(status.st_size);
    // Seconds and remainder become one integer: 2 s and 5 ns give 2000000005.
    identity.modifiedNanoseconds = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    return identity;
}

std::optional<MediaFileIdentity> MediaFileIdentity::fromBookmark(const QByteArray& bookmark)
{
    auto decoded = platform::decodeFromJson<MediaFileIdentity>(bookmark);
    // Without a path there is nothing to look up again.
    if (!decoded || decoded->path.isEmpty())
        return std::nullopt;
    return std::move(*decoded);
}

QByteArray MediaFileIdentity::bookmark() const
{
    // Only text and integers: encoding cannot fail.
    return platform::encodeAsJson(*this).value_or(QByteArray());
}

} // namespace tessaroy::media

template struct tessaroy::platform::JsonRecordCodec<tessaroy::media::MediaFileIdentity>;
