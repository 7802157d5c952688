// Reads a still picture file (PNG, JPEG and the other formats Qt reads) as the other media readers
// take files: only a regular file, checked on the descriptor that is then read, so a pipe or a device
// never holds the reading thread; nothing larger than 16384 pixels on a side, the platform's largest
// picture, checked from the file's header before anything is decoded. A picture is decoded fitted
// inside the size asked for (never enlarged; a large one is decoded small where its format can, so it
// never takes its full size in memory) and stands as its EXIF orientation says.
// Stateless; any thread. Decoding a large picture takes seconds: not on the main thread.
#pragma once

#include "Platform/Media/MediaError.h"

#include <QImage>
#include <QSize>

#include <expected>
#include <string>

namespace tessaroy::platform {

class StillImageReader {
public:
    static constexpr int largestSide = 16384;

    StillImageReader() = delete;

    static std::expected<QImage, MediaError> read(const std::string& path, QSize fitInside);
};

} // namespace tessaroy::platform
