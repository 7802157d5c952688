// Moving a file or folder to the user's freedesktop trash, so it can be restored.
// Free function; any thread.
#pragma once

#include "Platform/Files/FileError.h"

#include <QString>

#include <expected>

namespace tessaroy::platform {

// Returns where the item now lies inside the trash.
std::expected<QString, FileError> moveToTrash(const QString& path);

} // namespace tessaroy::platform
