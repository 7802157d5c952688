// Copying a file or a whole folder tree to a destination that does not exist yet.
// Symbolic links are recreated as links, never followed, so a copy never reaches outside
// the source tree; a pipe, socket or device fails the copy, naming it. Free function; any thread.
#pragma once

#include "Platform/Files/FileError.h"

#include <QString>

#include <expected>

namespace tessaroy::platform {

// On failure the partial copy is left for the caller to inspect or remove.
std::expected<void, FileError> copyRecursively(const QString& from, const QString& to);

} // namespace tessaroy::platform
