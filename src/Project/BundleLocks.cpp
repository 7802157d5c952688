/*
 * Maps each bundle's path to its open folder handle, with an entry made only once the lock on that
 * handle is taken. Acquiring by path reuses an entry or opens the folder and passes it to the
 * other overload, which does the locking.
 */
#include "Project/BundleLocks.h"

#include "Project/BundleEntry.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/file.h>

namespace tessaroy::project {

std::expected<const platform::DirectoryHandle*, ProjectError> BundleLocks::acquire(const QString& bundle)
{
    if (const auto* folder = held(bundle))
        return folder;
    auto folder = BundleEntry::openRoot(bundle);
    if (!folder)
        return std::unexpected(folder.error());
    return acquire(bundle, std::move(*folder));
}

std::expected<const platform::DirectoryHandle*, ProjectError> BundleLocks::acquire(
    const QString& bundle, platform::DirectoryHandle&& folder)
{
    if (holds(bundle))
        return std::unexpected(ProjectError {ProjectError::Kind::projectLocked, bundle});
    // The folder itself carries the lock, so the bundle gains no file for it.
    if (::flock(folder.descriptor(), LOCK_EX | LOCK_NB) != 0) {
        // LOCK_NB makes a lock held elsewhere come back at once as EWOULDBLOCK rather than wait
        // for its holder.
        if (errno == EWOULDBLOCK)
            return std::unexpected(ProjectError {ProjectError::Kind::projectLocked, bundle});
        return std::unexpected(ProjectError {ProjectError::Kind::fileSystem,
            bundle + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno))});
    }
    // `folder` is moved from only here, after the lock succeeded. Map elements keep their address,
    // so the pointer holds until `release` erases the entry.
    return &m_held.emplace(bundle, std::move(folder)).first->second;
}

void BundleLocks::release(const QString& bundle)
{
    m_held.erase(bundle);
}

const platform::DirectoryHandle* BundleLocks::held(const QString& bundle) const
{
    const auto found = m_held.find(bundle);
    return found == m_held.end() ? nullptr : &found->second;
}

} // namespace tessaroy::project
