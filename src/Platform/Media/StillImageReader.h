// Reads a still picture file (PNG, JPEG and the other formats Qt reads) as the other media readers
// take files: only a regular file, checked on the descriptor that is then read, so a pipe or a device
// never holds the reading thread; nothing larger than 16384 pixels on a side, the platform's largest
// picture, checked from the file's header before anything is decoded. A large picture is decoded small
// where its format can, so it never takes its full size in memory. The picture stands as its EXIF
// orientation says.
// Stateless; any thread. Decoding a large picture takes seconds: not on the main thread.
#pragma once

#include "Platform/Media/MediaError.h"

#include <QImage>
#include <QSize>

#include <expected>
#include <optional>
#include <string>

namespace tessaroy::platform {

class StillImageReader {
public:
    static constexpr int largestSide = 16384;

    struct Picture {
        QImage image;
        // The picture's own size, upright, before any fitting.
        QSize fullSize;
    };

    StillImageReader() = delete;

    // At the picture's own size; only one too large to be decoded whole is fitted, to the most that is.
    static std::expected<Picture, MediaError> readWhole(const std::string& path);
    // Fitted inside `bound`, or covering it with Qt::KeepAspectRatioByExpanding; never enlarged.
    static std::expected<Picture, MediaError> read(
        const std::string& path, QSize bound, Qt::AspectRatioMode mode = Qt::KeepAspectRatio);

private:
    struct Bound {
        QSize size;
        Qt::AspectRatioMode mode;
    };
    // No bound: the picture's own size unless it is too large to be decoded whole.
    static std::expected<Picture, MediaError> decode(const std::string& path, std::optional<Bound> bound);
};

} // namespace tessaroy::platform
