// The user id of the process at the other end of a connected local socket, as the kernel recorded
// it at connect() or listen() (SO_PEERCRED), so neither end has to trust the socket's path. Free
// function; any thread.
#pragma once

#include <optional>
#include <sys/types.h>

namespace tessaroy::platform {

// None when `fd` is no connected local socket.
std::optional<uid_t> peerUserId(int fd);
// True when the peer runs as this process's user.
bool isPeerOfThisUser(int fd);

} // namespace tessaroy::platform
