// The one check every read, write and removal in a bundle goes through: what a project uses is a
// regular file or a real folder inside its bundle (or its snapshot folder), never a link, device,
// pipe or socket, and never reached through a link. A bundle comes from anyone, so a link there
// could lead the store to read, write or delete anything, and a pipe or an endless device would
// hold the store's thread forever. Every step goes relative to the folder held open, one name at
// a time, so an entry swapped since the check still cannot lead out. Blocking file work;
// stateless, any thread.
#pragma once

#include "Platform/Files/DirectoryHandle.h"
#include "Project/ProjectError.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <expected>

namespace tessaroy::project {

class BundleEntry {
public:
    enum class Type { file, folder };

    BundleEntry() = delete;

    // No record a save writes comes near this; a larger one is damage, refused like a torn one.
    static constexpr std::int64_t maxRecordBytes = std::int64_t(32) * 1024 * 1024;

    // The folder at `path` held open. A link there is followed, once: whoever keeps a project
    // behind a link chose where it lies, and from here on the folder is held, not the link. A
    // file, or a link to anything but a folder, is notAProjectFolder.
    static std::expected<platform::DirectoryHandle, ProjectError> openRoot(const QString& path);

    // Refuses `relative` (a path inside `root`, no "..") unless every folder on the way is a real
    // folder and what is there is of `type`. Nothing there passes, so it may be created.
    static std::expected<void, ProjectError> check(
        const platform::DirectoryHandle& root, const QString& relative, Type type);
    // The bytes of the regular file at `relative`, reached as above without following a link or
    // waiting on anything, and at most maxRecordBytes long. The one way a record's bytes are read.
    static std::expected<QByteArray, ProjectError> read(
        const platform::DirectoryHandle& root, const QString& relative);
    // The folder at `relative`, a real folder reached as above.
    static std::expected<platform::DirectoryHandle, ProjectError> openFolder(
        const platform::DirectoryHandle& root, const QString& relative);

    // The same for a root not held open: opened (openRoot) for this call alone.
    static std::expected<void, ProjectError> check(const QString& root, const QString& relative, Type type);
    static std::expected<QByteArray, ProjectError> read(const QString& root, const QString& relative);
};

} // namespace tessaroy::project
