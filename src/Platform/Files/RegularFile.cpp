/*
 * Opens a file only if it is a regular one and reads it through the descriptor it then owns. The
 * type is checked before opening and again on the descriptor, where the size is also taken.
 * readAll and readAt both go through readSome, which reads at explicit offsets, so calls share no
 * file position and need no particular order.
 */
#include "Platform/Files/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace tessaroy::platform {

namespace {

FileError readFailure(FileError::Kind kind, const QString& path, int error)
{
    return FileError {kind, path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))};
}

FileError notRegularFile(const QString& path)
{
    return FileError {FileError::Kind::notARegularFile, path};
}

// The bound as an operator reads it: whole megabytes or kilobytes where it is one, else bytes.
QString boundText(std::int64_t bytes)
{
    // 2097152 reads as 2 MB, 2048 as 2 KB, and 1536, not a whole number of kilobytes, as 1536
    // bytes.
    constexpr std::int64_t kilobyte = 1024;
    constexpr std::int64_t megabyte = kilobyte * kilobyte;
    if (bytes >= megabyte && bytes % megabyte == 0)
        return QStringLiteral("%1 MB").arg(bytes / megabyte);
    if (bytes >= kilobyte && bytes % kilobyte == 0)
        return QStringLiteral("%1 KB").arg(bytes / kilobyte);
    return QStringLiteral("%1 bytes").arg(bytes);
}

FileError tooLargeFile(const QString& path, std::int64_t maxBytes)
{
    return FileError {
        FileError::Kind::tooLarge, QStringLiteral("%1 (more than %2)").arg(path, boundText(maxBytes))};
}

// What stat or open said of the entry, as the kind of refusal.
FileError openRefusal(const QString& path, int error)
{
    // Opening a link with O_NOFOLLOW gives ELOOP, so it is reported as the wrong kind of entry,
    // not as a system error.
    if (error == ELOOP)
        return notRegularFile(path);
    return readFailure(
        error == ENOENT ? FileError::Kind::notFound : FileError::Kind::openFailed, path, error);
}

} // namespace

RegularFile::RegularFile(int descriptor, QString path, std::int64_t sizeBytes)
    : m_descriptor(descriptor)
    , m_path(std::move(path))
    , m_sizeBytes(sizeBytes)
{
}

// A descriptor of -1 marks an object that owns nothing, so the moved-from one closes nothing.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
    , m_path(std::move(other.m_path))
    , m_sizeBytes(other.m_sizeBytes)
{
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    // Without this check, a self-move would close the descriptor the object still needs.
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_path = std::move(other.m_path);
        m_sizeBytes = other.m_sizeBytes;
    }
    return *this;
}

RegularFile::~RegularFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

std::expected<RegularFile, FileError> RegularFile::open(const QString& path, LastLink lastLink)
{
    // AT_FDCWD resolves a relative path against the working directory; an absolute path ignores
    // it.
    return openIn(AT_FDCWD, path, path, lastLink);
}

std::expected<RegularFile, FileError> RegularFile::openIn(
    int folderDescriptor, const QString& name, const QString& path, LastLink lastLink)
{
    const QByteArray encoded = QFile::encodeName(name);
    const bool follow = lastLink == LastLink::followed;
    struct stat info { };
    // Looking before opening matters because merely opening a device can have effects.
    if (::fstatat(folderDescriptor, encoded.constData(), &info, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return std::unexpected(openRefusal(path, errno));
    if (!S_ISREG(info.st_mode))
        return std::unexpected(notRegularFile(path));
    // Non-blocking, so a pipe put in the file's place meanwhile cannot hold the open.
    const int descriptor = ::openat(folderDescriptor, encoded.constData(),
        O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (descriptor < 0)
        return std::unexpected(openRefusal(path, errno));
    // Takes ownership at once, so the early returns below close the descriptor. The size stays 0
    // until fstat supplies it.
    RegularFile file(descriptor, path, 0);
    if (::fstat(descriptor, &info) != 0)
        return std::unexpected(readFailure(FileError::Kind::openFailed, path, errno));
    // The name may have come to hold something else between the first check and the open; this one
    // tests what was actually opened.
    if (!S_ISREG(info.st_mode))
        return std::unexpected(notRegularFile(path));
    file.m_sizeBytes = std::int64_t(info.st_size);
    return file;
}

std::expected<QByteArray, FileError> RegularFile::read(
    const QString& path, std::int64_t maxBytes, LastLink lastLink)
{
    auto file = open(path, lastLink);
    if (!file)
        return std::unexpected(file.error());
    return file->readAll(maxBytes);
}

std::expected<QByteArray, FileError> RegularFile::readAll(std::int64_t maxBytes) const
{
    // Refuses on the size seen at opening, before any memory is taken for the content.
    if (m_sizeBytes > maxBytes)
        return std::unexpected(tooLargeFile(m_path, maxBytes));
    QByteArray bytes(qsizetype(m_sizeBytes), Qt::Uninitialized);
    qsizetype filled = 0;
    // Up to one byte past the bound, so a file that grew since it was opened is still caught.
    while (true) {
        // Keeps the requested count above zero, because a zero-byte read would look like the end
        // of the file. With a bound of 100 and a 100-byte file, the full buffer grows to 101: a
        // read of 0 then ends the loop, while one more byte makes filled 101 and gives tooLarge. A
        // file that reports size 0 but has content is read the same way.
        if (filled == bytes.size())
            bytes.resize(qsizetype(std::min<std::int64_t>(maxBytes + 1, filled + 65536)));
        const auto got = readSome(bytes.data() + filled, bytes.size() - filled, filled);
        if (!got)
            return std::unexpected(got.error());
        if (*got == 0)
            break;
        filled += *got;
        if (filled > maxBytes)
            return std::unexpected(tooLargeFile(m_path, maxBytes));
    }
    // Drops the unfilled tail, which was never initialized.
    bytes.truncate(filled);
    return bytes;
}

std::expected<QByteArray, FileError> RegularFile::readAt(std::int64_t offset, qsizetype count) const
{
    QByteArray bytes(count, Qt::Uninitialized);
    qsizetype filled = 0;
    // One read may return less than asked, so this repeats until count is met or the file ends.
    // Asking for 20 bytes at offset 90 of a 100-byte file returns 10, without an error.
    while (filled < count) {
        const auto got = readSome(bytes.data() + filled, count - filled, offset + filled);
        if (!got)
            return std::unexpected(got.error());
        if (*got == 0)
            break;
        filled += *got;
    }
    bytes.truncate(filled);
    return bytes;
}

std::expected<qsizetype, FileError> RegularFile::readSome(
    char* into, qsizetype count, std::int64_t offset) const
{
    while (true) {
        // pread leaves the descriptor's own position alone. Zero means end of file, and only an
        // interrupted call is retried.
        const ssize_t got = ::pread(m_descriptor, into, std::size_t(count), off_t(offset));
        if (got >= 0)
            return qsizetype(got);
        if (errno != EINTR)
            return std::unexpected(readFailure(FileError::Kind::openFailed, m_path, errno));
    }
}

} // namespace tessaroy::platform
