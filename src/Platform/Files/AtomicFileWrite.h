// Writing a file so that a crash leaves either the old or the new content, never a torn one.
// The bytes go to a temporary file beside the target (a hidden name ending ".tmp" that carries
// the writer's process id), are flushed to disk, and the temporary file is renamed over the
// target; then the folder is flushed so the rename itself survives a power cut.
// Free functions; any thread, but two writers must not target the same path at once.
#pragma once

#include "Platform/Files/DirectoryHandle.h"
#include "Platform/Files/FileError.h"

#include <QByteArrayView>
#include <QString>

#include <expected>

namespace tessaroy::platform {

std::expected<void, FileError> writeFileAtomically(const QString& path, QByteArrayView bytes);
// The same for the file `name` of a folder held open, whatever its path names by now.
std::expected<void, FileError> writeFileAtomicallyIn(
    const DirectoryHandle& folder, const QString& name, QByteArrayView bytes);

// The two halves of writeFileAtomically, for callers that must do something in between.
// Returns the path of the flushed temporary file beside `path`.
std::expected<QString, FileError> writeTemporaryFileBeside(const QString& path, QByteArrayView bytes);
std::expected<void, FileError> replaceWithTemporaryFile(const QString& temporaryPath, const QString& path);

// Flushes the folder's entries to disk, so a rename or a new file in it survives a power cut.
std::expected<void, FileError> syncFolder(const QString& folder);

// True for the names writeTemporaryFileBeside gives, so listings never take them for data.
bool isAtomicWriteTemporaryFile(const QString& fileName);

// Deletes the temporary files that writers which are no longer running left in `folder`.
// Returns how many were removed.
int removeStaleTemporaryFiles(const DirectoryHandle& folder);

} // namespace tessaroy::platform
