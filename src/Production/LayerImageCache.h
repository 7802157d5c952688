// Decoded still pictures of image layers, by file URL, ready to draw (premultiplied BGRA textures). Each
// file is decoded once, on a thread of the worker pool, no larger than the frame a layer is drawn into;
// until the decode lands the picture is pending, and a file that cannot be read is remembered as failed
// rather than read again on every tick. At most `capacityBytes` of pictures are kept; the one shown
// least recently goes first. One per production, shared by its two buses' composition sources; main thread
// only (the decoder runs on pool threads).
#pragma once

#include "Platform/Gfx/Texture.h"

#include <QImage>
#include <QSize>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>

namespace tessaroy::production {

class LayerImageCache {
public:
    struct Entry {
        platform::SharedTexture texture;
        std::uint64_t key = 0;
    };
    struct Lookup {
        // Set once the picture is decoded.
        std::optional<Entry> picture;
        // The file is not a local file or does not decode.
        bool failed = false;
    };
    // Reads the file at a path, fitting the picture inside the size; runs on a pool thread.
    using Decoder = std::function<QImage(const QString& path, QSize fitInside)>;

    static constexpr QSize largestPicture {1920, 1080};
    static constexpr std::size_t defaultCapacityBytes = std::size_t(128) << 20;

    // The picture of an image file upright (EXIF orientation applied), scaled down to fit inside the size.
    static QImage decodeFitting(const QString& path, QSize fitInside);

    explicit LayerImageCache(
        Decoder decode = decodeFitting, std::size_t capacityBytes = defaultCapacityBytes);
    ~LayerImageCache();
    LayerImageCache(const LayerImageCache&) = delete;
    LayerImageCache& operator=(const LayerImageCache&) = delete;

    // Starts the decode on the first call for a URL; a decoded picture counts as shown.
    Lookup image(const QUrl& url);
    std::size_t storedBytes() const;

private:
    struct Store;
    std::shared_ptr<Store> store_;
};

} // namespace tessaroy::production
