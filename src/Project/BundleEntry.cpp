#include "Project/BundleEntry.h"

#include "Project/ProjectBundle.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaroy::project {

namespace fs = std::filesystem;

namespace {

ProjectError refused(const QString& root, const QString& relative)
{
    return ProjectError {ProjectError::Kind::unsafeEntry, QDir(root).filePath(relative)};
}

ProjectError failed(const QString& path, int error)
{
    return ProjectError::fileSystem(path, std::error_code(error, std::generic_category()));
}

bool isUnder(const fs::path& path, const fs::path& root)
{
    const fs::path relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

// Opens `relative` below `root` one name at a time, never following a link, so a folder or file
// swapped for a link or a pipe since the check still cannot lead out or stall the read.
int openWithin(const QString& root, const QString& relative)
{
    int folder = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const fs::path inside = ProjectBundle::fileSystemPath(relative).lexically_normal();
    for (auto part = inside.begin(); folder >= 0 && part != inside.end(); ++part) {
        if (part->empty() || *part == ".")
            continue;
        const bool last = std::next(part) == inside.end();
        const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (last ? O_NONBLOCK : O_DIRECTORY);
        const int next = ::openat(folder, part->c_str(), flags);
        const int openError = errno;
        ::close(folder);
        errno = openError;
        folder = next;
    }
    return folder;
}

} // namespace

std::expected<void, ProjectError> BundleEntry::check(const QString& root, const QString& relative, Type type)
{
    const fs::path base = ProjectBundle::fileSystemPath(root);
    const fs::path inside = ProjectBundle::fileSystemPath(relative).lexically_normal();
    if (inside.empty() || inside.is_absolute() || *inside.begin() == "..")
        return std::unexpected(refused(root, relative));
    fs::path at = base;
    for (auto part = inside.begin(); part != inside.end(); ++part) {
        if (part->empty())
            continue;
        at /= *part;
        std::error_code error;
        const fs::file_type found = fs::symlink_status(at, error).type();
        if (found == fs::file_type::not_found)
            break;
        if (error)
            return std::unexpected(ProjectError::fileSystem(QFile::decodeName(at.c_str()), error));
        const bool last = std::next(part) == inside.end();
        const fs::file_type wanted
            = last && type == Type::file ? fs::file_type::regular : fs::file_type::directory;
        if (found != wanted)
            return std::unexpected(refused(root, relative));
    }
    std::error_code rootError;
    std::error_code error;
    const fs::path resolvedRoot = fs::canonical(base, rootError);
    const fs::path resolved = fs::weakly_canonical(base / inside, error);
    if (rootError || error || !isUnder(resolved, resolvedRoot))
        return std::unexpected(refused(root, relative));
    return {};
}

std::expected<QByteArray, ProjectError> BundleEntry::read(const QString& root, const QString& relative)
{
    if (auto checked = check(root, relative, Type::file); !checked)
        return std::unexpected(checked.error());
    const QString path = QDir(root).filePath(relative);
    const int fd = openWithin(root, relative);
    if (fd < 0)
        return std::unexpected(
            errno == ELOOP || errno == ENOTDIR ? refused(root, relative) : failed(path, errno));
    const auto readOpen = [&]() -> std::expected<QByteArray, ProjectError> {
        struct stat info { };
        if (::fstat(fd, &info) != 0)
            return std::unexpected(failed(path, errno));
        if (!S_ISREG(info.st_mode))
            return std::unexpected(refused(root, relative));
        if (info.st_size > maxRecordBytes)
            return std::unexpected(ProjectError {ProjectError::Kind::recordTooLarge, path});
        QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
        qsizetype filled = 0;
        // Up to one byte past the bound, so a file that grew since fstat is still caught.
        while (true) {
            if (filled == bytes.size())
                bytes.resize(std::min<qsizetype>(maxRecordBytes + 1, filled + 65536));
            const ssize_t got = ::read(fd, bytes.data() + filled, std::size_t(bytes.size() - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return std::unexpected(failed(path, errno));
            if (got == 0)
                break;
            filled += got;
            if (filled > maxRecordBytes)
                return std::unexpected(ProjectError {ProjectError::Kind::recordTooLarge, path});
        }
        bytes.truncate(filled);
        return bytes;
    };
    auto bytes = readOpen();
    ::close(fd);
    return bytes;
}

} // namespace tessaroy::project
