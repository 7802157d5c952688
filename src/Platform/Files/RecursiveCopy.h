// Copying a file or a whole folder tree to a destination that does not exist yet, entry by entry
// relative to the folders held open, so nothing on the way is followed. Symbolic links are
// recreated as links, never followed, so a copy never reaches outside the source tree; a pipe,
// socket or device fails the copy, naming it. Free functions; any thread.
#pragma once

#include "Platform/Files/DirectoryHandle.h"
#include "Platform/Files/FileError.h"

#include <QString>

#include <expected>

namespace tessaroy::platform {

// On failure the partial copy is left for the caller to inspect or remove.
std::expected<void, FileError> copyRecursively(const QString& from, const QString& to);
// `folder`, as it is whatever its path names by now, copied as the new folder `name` of `into`
// (DirectoryHandle::makeNewFolder: nothing may be there).
std::expected<void, FileError> copyFolder(
    const DirectoryHandle& folder, const DirectoryHandle& into, const QString& name);
// What `folder` holds copied into `copy`, a folder the caller made and holds; nothing is reached
// by either path.
std::expected<void, FileError> copyFolderContents(const DirectoryHandle& folder, const DirectoryHandle& copy);

} // namespace tessaroy::platform
