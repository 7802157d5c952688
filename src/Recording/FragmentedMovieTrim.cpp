#include "Recording/FragmentedMovieTrim.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <array>

#include <unistd.h>

namespace tessaroy::recording {

namespace {

constexpr qint64 boxHeaderBytes = 8;
constexpr qint64 largeSizeBytes = 8;

} // namespace

std::expected<qint64, QString> FragmentedMovieTrim::trimTornIndex(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return std::unexpected(file.errorString());
    const qint64 fileSize = file.size();
    qint64 offset = 0;
    while (offset + boxHeaderBytes <= fileSize) {
        std::array<uchar, boxHeaderBytes + largeSizeBytes> header {};
        if (!file.seek(offset)
            || file.read(reinterpret_cast<char*>(header.data()), boxHeaderBytes) != boxHeaderBytes)
            return std::unexpected(file.errorString());
        qint64 boxSize = qFromBigEndian<quint32>(header.data());
        const bool mediaData = std::equal(header.begin() + 4, header.begin() + 8, "mdat");
        if (boxSize == 1) {
            if (file.read(reinterpret_cast<char*>(header.data() + boxHeaderBytes), largeSizeBytes)
                != largeSizeBytes)
                break;
            boxSize = qint64(qFromBigEndian<quint64>(header.data() + boxHeaderBytes));
        } else if (boxSize == 0) {
            boxSize = fileSize - offset; // runs to the end of the file
        }
        if (boxSize < boxHeaderBytes)
            break; // not a box: leave the rest as it is
        if (offset + boxSize > fileSize) {
            if (mediaData)
                return fileSize; // its index is whole: it plays to where it stops
            // The cut is kept as the file's records are: on the disk before it is reported.
            if (!file.resize(offset) || ::fsync(file.handle()) != 0)
                return std::unexpected(file.errorString());
            return offset;
        }
        offset += boxSize;
    }
    return fileSize;
}

} // namespace tessaroy::recording
