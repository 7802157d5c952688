#include "Platform/Files/DirectoryHandle.h"

#include "Platform/Files/RegularFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace tessaroy::platform {

namespace {

QString systemMessage(const QString& path, int error)
{
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

FileError failure(FileError::Kind kind, const QString& path, int error = errno)
{
    return FileError {kind, systemMessage(path, error)};
}

std::optional<DirectoryHandle::Identity> identityOf(int descriptor)
{
    struct stat info { };
    if (::fstat(descriptor, &info) != 0)
        return std::nullopt;
    return DirectoryHandle::Identity {info.st_dev, info.st_ino};
}

std::int64_t nanoseconds(const statx_timestamp& stamp)
{
    return std::int64_t(stamp.tv_sec) * 1'000'000'000 + stamp.tv_nsec;
}

bool writeAll(int fd, QByteArrayView bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// Closes on every path out.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

} // namespace

DirectoryHandle::DirectoryHandle(int descriptor, QString path, Identity identity)
    : m_descriptor(descriptor)
    , m_path(std::move(path))
    , m_identity(identity)
{
}

DirectoryHandle::DirectoryHandle(DirectoryHandle&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
    , m_path(std::move(other.m_path))
    , m_identity(other.m_identity)
{
}

DirectoryHandle& DirectoryHandle::operator=(DirectoryHandle&& other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_path = std::move(other.m_path);
        m_identity = other.m_identity;
    }
    return *this;
}

DirectoryHandle::~DirectoryHandle()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

std::expected<DirectoryHandle, FileError> DirectoryHandle::open(const QString& path, LastLink lastLink)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (lastLink == LastLink::refused ? O_NOFOLLOW : 0);
    Descriptor fd(::open(QFile::encodeName(path).constData(), flags));
    if (fd.get() < 0) {
        const int error = errno;
        const auto kind = error == ENOENT        ? FileError::Kind::notFound
            : error == ELOOP || error == ENOTDIR ? FileError::Kind::notAFolder
                                                 : FileError::Kind::openFailed;
        return std::unexpected(failure(kind, path, error));
    }
    const auto identity = identityOf(fd.get());
    if (!identity)
        return std::unexpected(failure(FileError::Kind::openFailed, path));
    return DirectoryHandle(fd.release(), path, *identity);
}

QString DirectoryHandle::pathOf(const QString& name) const
{
    return m_path.endsWith(QLatin1Char('/')) ? m_path + name : m_path + QLatin1Char('/') + name;
}

bool DirectoryHandle::isAt(const QString& path) const
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && Identity {info.st_dev, info.st_ino} == m_identity;
}

bool DirectoryHandle::isInside(const DirectoryHandle& ancestor) const
{
    int at = ::openat(m_descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    auto current = at >= 0 ? identityOf(at) : std::nullopt;
    bool inside = false;
    while (current && !inside) {
        inside = *current == ancestor.identity();
        const int parent = ::openat(at, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const auto above = parent >= 0 ? identityOf(parent) : std::nullopt;
        ::close(at);
        at = parent;
        // The root is its own parent.
        current = above && *above != *current ? above : std::nullopt;
    }
    if (at >= 0)
        ::close(at);
    return inside;
}

std::expected<DirectoryHandle::Entry, FileError> DirectoryHandle::entry(const QString& name) const
{
    struct statx info { };
    if (::statx(m_descriptor, QFile::encodeName(name).constData(), AT_SYMLINK_NOFOLLOW,
            STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME, &info)
        != 0) {
        if (errno == ENOENT)
            return Entry {};
        return std::unexpected(failure(FileError::Kind::openFailed, pathOf(name)));
    }
    Entry found;
    const mode_t type = info.stx_mode & S_IFMT;
    found.type = type == S_IFREG ? EntryType::file
        : type == S_IFDIR        ? EntryType::folder
        : type == S_IFLNK        ? EntryType::link
                                 : EntryType::other;
    found.size = std::int64_t(info.stx_size);
    if ((info.stx_mask & STATX_BTIME) && (info.stx_btime.tv_sec != 0 || info.stx_btime.tv_nsec != 0))
        found.born = nanoseconds(info.stx_btime);
    if (info.stx_mask & STATX_MTIME)
        found.modified = nanoseconds(info.stx_mtime);
    return found;
}

std::expected<DirectoryHandle, FileError> DirectoryHandle::openFolder(const QString& name) const
{
    Descriptor fd(::openat(
        m_descriptor, QFile::encodeName(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        const auto kind = error == ENOENT        ? FileError::Kind::notFound
            : error == ELOOP || error == ENOTDIR ? FileError::Kind::notAFolder
                                                 : FileError::Kind::openFailed;
        return std::unexpected(failure(kind, pathOf(name), error));
    }
    const auto identity = identityOf(fd.get());
    if (!identity)
        return std::unexpected(failure(FileError::Kind::openFailed, pathOf(name)));
    return DirectoryHandle(fd.release(), pathOf(name), *identity);
}

std::expected<QStringList, FileError> DirectoryHandle::list() const
{
    // A folder stream of its own, read from the start whatever this descriptor read before.
    const int fd = ::openat(m_descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* const folder = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!folder) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        return std::unexpected(failure(FileError::Kind::openFailed, m_path, error));
    }
    QStringList names;
    errno = 0;
    while (const dirent* item = ::readdir(folder)) {
        if (std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0)
            names << QFile::decodeName(item->d_name);
        errno = 0;
    }
    const int error = errno;
    ::closedir(folder);
    if (error != 0)
        return std::unexpected(failure(FileError::Kind::openFailed, m_path, error));
    return names;
}

std::expected<QByteArray, FileError> DirectoryHandle::read(const QString& name, std::int64_t maxBytes) const
{
    auto file = RegularFile::openIn(m_descriptor, name, pathOf(name));
    if (!file)
        return std::unexpected(file.error());
    return file->readAll(maxBytes);
}

std::expected<QString, FileError> DirectoryHandle::writeTemporary(
    const QString& name, QByteArrayView bytes) const
{
    QString temporary;
    int fd = -1;
    // O_EXCL: never reuse a name another writer holds; retry on the rare clash.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = QStringLiteral(".%1.%2.%3.tessaroy-write.tmp")
                        .arg(name)
                        .arg(::getpid())
                        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        fd = ::openat(m_descriptor, QFile::encodeName(temporary).constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return std::unexpected(failure(FileError::Kind::openFailed, pathOf(temporary)));
    }
    if (fd < 0)
        return std::unexpected(failure(FileError::Kind::openFailed, pathOf(temporary)));

    // Replacing a file keeps its permissions (a private file stays private).
    struct stat existing { };
    if (::fstatat(m_descriptor, QFile::encodeName(name).constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);

    const auto fail = [&](FileError::Kind kind, bool open) {
        const FileError error = failure(kind, pathOf(temporary));
        if (open)
            ::close(fd);
        ::unlinkat(m_descriptor, QFile::encodeName(temporary).constData(), 0);
        return std::unexpected(error);
    };
    if (!writeAll(fd, bytes))
        return fail(FileError::Kind::writeFailed, true);
    if (::fsync(fd) != 0)
        return fail(FileError::Kind::syncFailed, true);
    if (::close(fd) != 0)
        return fail(FileError::Kind::writeFailed, false);
    return temporary;
}

std::expected<void, FileError> DirectoryHandle::writeAtomically(
    const QString& name, QByteArrayView bytes) const
{
    const auto temporary = writeTemporary(name, bytes);
    if (!temporary)
        return std::unexpected(temporary.error());
    if (::renameat(m_descriptor, QFile::encodeName(*temporary).constData(), m_descriptor,
            QFile::encodeName(name).constData())
        != 0) {
        const FileError error = failure(FileError::Kind::renameFailed, pathOf(name));
        ::unlinkat(m_descriptor, QFile::encodeName(*temporary).constData(), 0);
        return std::unexpected(error);
    }
    return sync();
}

std::expected<void, FileError> DirectoryHandle::writeNew(const QString& name, QByteArrayView bytes) const
{
    Descriptor fd(::openat(m_descriptor, QFile::encodeName(name).constData(),
        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.get() < 0)
        return std::unexpected(failure(FileError::Kind::openFailed, pathOf(name)));
    if (!writeAll(fd.get(), bytes))
        return std::unexpected(failure(FileError::Kind::writeFailed, pathOf(name)));
    if (::fsync(fd.get()) != 0)
        return std::unexpected(failure(FileError::Kind::syncFailed, pathOf(name)));
    return {};
}

std::expected<void, FileError> DirectoryHandle::makeFolder(const QString& name) const
{
    if (::mkdirat(m_descriptor, QFile::encodeName(name).constData(), 0777) == 0)
        return {};
    if (errno != EEXIST)
        return std::unexpected(failure(FileError::Kind::writeFailed, pathOf(name)));
    const auto there = entry(name);
    if (!there)
        return std::unexpected(there.error());
    if (there->type != EntryType::folder)
        return std::unexpected(FileError {FileError::Kind::notAFolder, pathOf(name)});
    return {};
}

std::expected<DirectoryHandle, FileError> DirectoryHandle::makeNewFolder(const QString& name) const
{
    if (::mkdirat(m_descriptor, QFile::encodeName(name).constData(), 0777) != 0) {
        const auto kind = errno == EEXIST ? FileError::Kind::destinationExists : FileError::Kind::writeFailed;
        return std::unexpected(failure(kind, pathOf(name)));
    }
    // Between the two calls the name may come to hold a link or a folder moved in: neither is
    // the folder made, and only the folder made is empty.
    auto made = openFolder(name);
    if (!made && made.error().kind == FileError::Kind::notAFolder)
        return std::unexpected(FileError {FileError::Kind::folderReplaced, pathOf(name)});
    if (!made)
        return std::unexpected(made.error());
    const auto names = made->list();
    if (!names)
        return std::unexpected(names.error());
    if (!names->isEmpty())
        return std::unexpected(FileError {FileError::Kind::folderReplaced, pathOf(name)});
    return std::move(*made);
}

std::expected<void, FileError> DirectoryHandle::rename(const QString& from, const QString& to) const
{
    if (::renameat(m_descriptor, QFile::encodeName(from).constData(), m_descriptor,
            QFile::encodeName(to).constData())
        != 0)
        return std::unexpected(failure(FileError::Kind::renameFailed, pathOf(to)));
    return {};
}

std::expected<void, FileError> DirectoryHandle::remove(const QString& name) const
{
    const auto there = entry(name);
    if (!there)
        return std::unexpected(there.error());
    if (there->type == EntryType::missing)
        return {};
    const QByteArray encoded = QFile::encodeName(name);
    if (there->type == EntryType::folder) {
        // Opened without following, so a folder swapped for a link since is unlinked, not entered.
        if (const auto folder = openFolder(name)) {
            if (auto emptied = folder->removeContents(); !emptied)
                return emptied;
            if (::unlinkat(m_descriptor, encoded.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT)
                return {};
            return std::unexpected(failure(FileError::Kind::removeFailed, pathOf(name)));
        }
    }
    if (::unlinkat(m_descriptor, encoded.constData(), 0) == 0 || errno == ENOENT)
        return {};
    return std::unexpected(failure(FileError::Kind::removeFailed, pathOf(name)));
}

std::expected<void, FileError> DirectoryHandle::removeContents() const
{
    const auto names = list();
    if (!names)
        return std::unexpected(names.error());
    for (const QString& inside : *names) {
        if (auto removed = remove(inside); !removed)
            return removed;
    }
    return {};
}

std::expected<void, FileError> DirectoryHandle::removeEntirely(const QString& path) const
{
    if (auto emptied = removeContents(); !emptied)
        return emptied;
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info { };
    if (::lstat(encoded.constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || Identity {info.st_dev, info.st_ino} != m_identity)
        return {};
    // Only an empty folder goes, so one swapped in since the check would stay if it holds anything.
    if (::rmdir(encoded.constData()) == 0 || errno == ENOENT)
        return {};
    return std::unexpected(failure(FileError::Kind::removeFailed, path));
}

std::expected<void, FileError> DirectoryHandle::sync() const
{
    if (::fsync(m_descriptor) != 0)
        return std::unexpected(failure(FileError::Kind::syncFailed, m_path));
    return {};
}

} // namespace tessaroy::platform
