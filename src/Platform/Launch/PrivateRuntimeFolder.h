// Where one user's instances meet: $XDG_RUNTIME_DIR when it is the user's own folder with mode
// 0700, otherwise a folder of our own, "tessaroy-<uid>" in the temp folder, made 0700. A folder
// that another user owns or may enter, or a link in its place, is never used: there another user
// could plant a socket and receive the sign-in links. Free functions; any thread.
#pragma once

#include <QString>
#include <expected>

namespace tessaroy::platform {

// The folder, or why there is none.
std::expected<QString, QString> privateRuntimeFolder();
// A real folder (no link) owned by this process's user with no rights for group or others.
bool isPrivateFolder(const QString& path);

} // namespace tessaroy::platform
