// A regular file from outside the program, opened for reading so that the file checked is the file
// read: its kind is looked at before opening (opening a device may already do something) and again
// on the descriptor then read. Opening never waits: a named pipe, a device, a socket or a folder is
// refused as notARegularFile, and so is a link where the last name may not be one. A file larger
// than the bound its reader sets is refused as tooLarge before a byte is read, and so is one that
// grows past it while it is read, so no file makes a reader hold more than it expects.
// Move-only; blocking reads (large files belong off the main thread); one user at a time, any thread.
#pragma once

#include "Platform/Files/FileError.h"
#include "Platform/Files/LastLink.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <expected>
#include <utility>

namespace tessaroy::platform {

class RegularFile {
public:
    static std::expected<RegularFile, FileError> open(
        const QString& path, LastLink lastLink = LastLink::refused);
    // The entry `name` of the folder open at `folderDescriptor` (or AT_FDCWD); `path` names it in
    // messages.
    static std::expected<RegularFile, FileError> openIn(int folderDescriptor, const QString& name,
        const QString& path, LastLink lastLink = LastLink::refused);
    // Opens the file and reads all of it, at most `maxBytes`.
    static std::expected<QByteArray, FileError> read(
        const QString& path, std::int64_t maxBytes, LastLink lastLink = LastLink::refused);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    // As it was on opening.
    std::int64_t sizeBytes() const { return m_sizeBytes; }
    // Everything from the start, at most `maxBytes`.
    std::expected<QByteArray, FileError> readAll(std::int64_t maxBytes) const;
    // Up to `count` bytes from `offset`; fewer only where the file ends.
    std::expected<QByteArray, FileError> readAt(std::int64_t offset, qsizetype count) const;
    // The checked descriptor, for a reader of its own (a demuxer's); the caller closes it.
    int releaseDescriptor() && { return std::exchange(m_descriptor, -1); }

private:
    RegularFile(int descriptor, QString path, std::int64_t sizeBytes);
    // What one read gives at `offset`: 0 at the end of the file.
    std::expected<qsizetype, FileError> readSome(char* into, qsizetype count, std::int64_t offset) const;

    int m_descriptor = -1;
    QString m_path;
    std::int64_t m_sizeBytes = 0;
};

} // namespace tessaroy::platform
