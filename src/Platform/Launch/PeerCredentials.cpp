/*
 * Reads the peer's user id from the kernel and compares it with the effective user id of this
 * process.
 */
#include "Platform/Launch/PeerCredentials.h"

#include <sys/socket.h>
#include <unistd.h>

namespace tessaroy::platform {

std::optional<uid_t> peerUserId(int fd)
{
    ucred credentials {};
    socklen_t size = sizeof(credentials);
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0
        || size != sizeof(credentials))
        return std::nullopt;
    return credentials.uid;
}

bool isPeerOfThisUser(int fd)
{
    // An empty optional equals no user id, so a failed lookup counts as another user.
    return peerUserId(fd) == ::geteuid();
}

} // namespace tessaroy::platform
