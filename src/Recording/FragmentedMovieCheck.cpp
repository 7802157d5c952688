#include "Recording/FragmentedMovieCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <array>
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
std::optional<BoxHeader> boxAt(QFile& file, qint64 offset, qint64 end)
{
    std::array<uchar, 16> header {};
    if (offset + shortBoxHeaderBytes > end || !file.seek(offset)
        || file.read(reinterpret_cast<char*>(header.data()), shortBoxHeaderBytes) != shortBoxHeaderBytes)
        return std::nullopt;
    BoxHeader box {QByteArray(reinterpret_cast<const char*>(header.data() + 4), 4),
        qFromBigEndian<quint32>(header.data())};
    if (box.size == 1) {
        if (file.read(reinterpret_cast<char*>(header.data() + shortBoxHeaderBytes), 8) != 8)
            return std::nullopt;
        box.size = qint64(qFromBigEndian<quint64>(header.data() + shortBoxHeaderBytes));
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
    QFile& file, qint64 begin, qint64 end, const QByteArray& type)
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
    const QFileInfo info(path);
    QFile file(path);
    if (info.isSymLink() || !info.isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const qint64 end = file.size();
    const std::optional<BoxHeader> first = boxAt(file, 0, end);
    if (!first || first->type != "ftyp")
        return false;
    // The recorder writes an empty movie box at the start whose extends box announces the fragments.
    const auto movie = findBox(file, first->size, end, "moov");
    return movie
        && findBox(file, movie->first + movie->second.headerSize, movie->first + movie->second.size, "mvex");
}

} // namespace tessaroy::recording
