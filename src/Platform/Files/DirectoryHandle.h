// A folder held by what it is rather than by its path: every read, write, rename and removal
// goes relative to its descriptor, one name at a time and never through a link, so a folder
// moved, or swapped for a link, after it was opened cannot lead the work anywhere else. The path
// it was opened by is kept for messages and to tell whether it still names this folder.
// Move-only; blocking file work; one user at a time, any thread.
#pragma once

#include "Platform/Files/FileError.h"
#include "Platform/Files/LastLink.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <cstdint>
#include <expected>
#include <optional>

namespace tessaroy::platform {

class DirectoryHandle {
public:
    // Whether a link as the last name of the path is followed on opening; never for names inside.
    using LastLink = platform::LastLink;
    enum class EntryType { missing, file, folder, link, other };
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const Identity&) const = default;
    };
    struct Entry {
        EntryType type = EntryType::missing;
        std::int64_t size = 0;
        // Nanoseconds since the epoch; birth only where the file system keeps one.
        std::optional<std::int64_t> born;
        std::optional<std::int64_t> modified;
    };

    static std::expected<DirectoryHandle, FileError> open(
        const QString& path, LastLink lastLink = LastLink::refused);
    DirectoryHandle(DirectoryHandle&& other) noexcept;
    DirectoryHandle& operator=(DirectoryHandle&& other) noexcept;
    DirectoryHandle(const DirectoryHandle&) = delete;
    DirectoryHandle& operator=(const DirectoryHandle&) = delete;
    ~DirectoryHandle();

    int descriptor() const { return m_descriptor; }
    const QString& path() const { return m_path; }
    QString pathOf(const QString& name) const;
    Identity identity() const { return m_identity; }
    // Whether `path` names this folder still (same device and inode), a link there followed: a
    // folder opened through a link is still at the link's path while the link leads to it.
    bool isAt(const QString& path) const;
    // Whether this folder is `ancestor` or lies anywhere below it, by the chain of its parents.
    bool isInside(const DirectoryHandle& ancestor) const;

    // Every `name` below is one entry of this folder: no "/", no "." or "..".
    std::expected<Entry, FileError> entry(const QString& name) const;
    // A folder inside; a link, or anything but a folder, gives notAFolder.
    std::expected<DirectoryHandle, FileError> openFolder(const QString& name) const;
    // Names in the order the system lists them, hidden ones included.
    std::expected<QStringList, FileError> list() const;
    // The bytes of a regular file, at most `maxBytes` (tooLarge past them); a link or anything but
    // a regular file gives notARegularFile, without waiting on a pipe or a device.
    std::expected<QByteArray, FileError> read(const QString& name, std::int64_t maxBytes) const;
    // A hidden temporary file beside `name`, flushed to disk, then renamed over it and the folder
    // flushed, so a crash leaves the old bytes or the new. A replaced file keeps its permissions.
    std::expected<void, FileError> writeAtomically(const QString& name, QByteArrayView bytes) const;
    // The first half of writeAtomically: the temporary file's name, for the caller to rename.
    std::expected<QString, FileError> writeTemporary(const QString& name, QByteArrayView bytes) const;
    // A new file (nothing may be there, a link neither), flushed to disk.
    std::expected<void, FileError> writeNew(const QString& name, QByteArrayView bytes) const;
    // A folder there already is no error; anything else there is notAFolder.
    std::expected<void, FileError> makeFolder(const QString& name) const;
    // A new folder made here and held: anything there already, a link too, gives
    // destinationExists. What the name holds by the time it is opened must be an empty real
    // folder, or it is not the one made (folderReplaced).
    std::expected<DirectoryHandle, FileError> makeNewFolder(const QString& name) const;
    std::expected<void, FileError> rename(const QString& from, const QString& to) const;
    // A file or link is unlinked, a folder emptied the same way and removed; links are never
    // followed. Nothing there is no error.
    std::expected<void, FileError> remove(const QString& name) const;
    // This folder emptied through its own descriptor (as remove does), then unlinked from `path`
    // while that still names it, a link there not followed; moved elsewhere meanwhile, it is
    // left there, empty.
    std::expected<void, FileError> removeEntirely(const QString& path) const;
    // Flushes the folder's entries, so a rename or a new file in it survives a power cut.
    std::expected<void, FileError> sync() const;

private:
    DirectoryHandle(int descriptor, QString path, Identity identity);
    std::expected<void, FileError> removeContents() const;

    int m_descriptor = -1;
    QString m_path;
    Identity m_identity;
};

} // namespace tessaroy::platform
