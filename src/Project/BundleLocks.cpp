#include "Project/BundleLocks.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tessaroy::project {

BundleLocks::~BundleLocks()
{
    for (const int descriptor : std::as_const(m_descriptors))
        ::close(descriptor);
}

std::expected<void, ProjectError> BundleLocks::acquire(const QString& bundle)
{
    if (holds(bundle))
        return {};
    // The folder itself carries the lock, so the bundle gains no file for it.
    const int descriptor = ::open(QFile::encodeName(bundle).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return std::unexpected(ProjectError {ProjectError::Kind::fileSystem,
            bundle + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno))});
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(descriptor);
        if (reason == EWOULDBLOCK)
            return std::unexpected(ProjectError {ProjectError::Kind::projectLocked, bundle});
        return std::unexpected(ProjectError {ProjectError::Kind::fileSystem,
            bundle + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(reason))});
    }
    m_descriptors.insert(bundle, descriptor);
    return {};
}

void BundleLocks::release(const QString& bundle)
{
    const auto found = m_descriptors.find(bundle);
    if (found == m_descriptors.end())
        return;
    ::close(found.value());
    m_descriptors.erase(found);
}

} // namespace tessaroy::project
