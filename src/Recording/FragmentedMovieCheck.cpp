#include "Recording/FragmentedMovieCheck.h"

#include "Platform/Files/RegularFile.h"

#include <QtEndian>

#include <optional>
#include <utility>

namespace tessaroy::recording {

namespace {

constexpr qint64 shortBoxHeaderBytes = 8;

struct BoxHeader {
    QByteArray type;
    qint64 size = 0;
    qint64 headerSize = shortBoxHeaderBytes;
};

// The header of the box at `offset`, when it lies whole within `end`.
std::optional<BoxHeader> boxAt(const platform::RegularFile& file, qint64 offset, qint64 end)
{
    if (offset + shortBoxHeaderBytes > end)
        return std::nullopt;
    const auto header = file.readAt(offset, 16);
    if (!header || header->size() < shortBoxHeaderBytes)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uchar*>(header->constData());
    BoxHeader box {header->mid(4, 4), qFromBigEndian<quint32>(bytes)};
    if (box.size == 1) {
        if (header->size() < 16)
            return std::nullopt;
        box.size = qint64(qFromBigEndian<quint64>(bytes + shortBoxHeaderBytes));
        box.headerSize += 8;
    } else if (box.size == 0) {
        box.size = end - offset;
    }
    if (box.size < box.headerSize || box.size > end - offset)
        return std::nullopt;
    return box;
}

// The offset of the first box of `type` among those from `begin` to `end`, with its header.
std::optional<std::pair<qint64, BoxHeader>> findBox(
    const platform::RegularFile& file, qint64 begin, qint64 end, const QByteArray& type)
{
    qint64 offset = begin;
    std::optional<BoxHeader> box = boxAt(file, offset, end);
    while (box && box->type != type) {
        offset += box->size;
        box = boxAt(file, offset, end);
    }
    if (!box)
        return std::nullopt;
    return std::pair {offset, *box};
}

} // namespace

bool FragmentedMovieCheck::isFragmentedMovie(const QString& path)
{
    // Checked on what is read: a pipe put in the recording's place cannot hold the start.
    const auto opened = platform::RegularFile::open(path);
    if (!opened)
        return false;
    const platform::RegularFile& file = *opened;
    const qint64 end = file.sizeBytes();
    const std::optional<BoxHeader> first = boxAt(file, 0, end);
    if (!first || first->type != "ftyp")
        return false;
    // The recorder writes an empty movie box at the start whose extends box announces the fragments.
    const auto movie = findBox(file, first->size, end, "moov");
    return movie
        && findBox(file, movie->first + movie->second.headerSize, movie->first + movie->second.size, "mvex");
}

} // namespace tessaroy::recording
