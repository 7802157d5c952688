// What stands in for a security-scoped bookmark on Linux: the absolute path of a linked file and a
// small identity record of the file that was linked (device, inode, size, modification time in
// nanoseconds). Resolving it tells the file that was linked from one that was moved away (nothing
// at the path) or replaced or changed (another identity at the path: stale). Stored as the
// compact JSON of the record in a media reference's `fileBookmark`. A plain value; any thread
// (reading the file system blocks, so the media library does it on its own executor).
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tessaroy::media {

struct MediaFileIdentity {
    QString path;
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0;

    // The identity of the file at `path` now (symbolic links followed); none when nothing is there.
    static std::optional<MediaFileIdentity> of(const QString& path);
    // None for bytes that are not a record of this form.
    static std::optional<MediaFileIdentity> fromBookmark(const QByteArray& bookmark);
    QByteArray bookmark() const;

    // Whether the file at the path is still the one this record was made of.
    bool matches(const MediaFileIdentity& now) const
    {
        return device == now.device && inode == now.inode && size == now.size
            && modifiedNanoseconds == now.modifiedNanoseconds;
    }

    bool operator==(const MediaFileIdentity&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("path", &MediaFileIdentity::path),
            jsonField("device", &MediaFileIdentity::device), jsonField("inode", &MediaFileIdentity::inode),
            jsonField("size", &MediaFileIdentity::size),
            jsonField("modified", &MediaFileIdentity::modifiedNanoseconds)};
    }
};

} // namespace tessaroy::media
