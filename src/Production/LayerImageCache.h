// Decoded still pictures of image layers, by file URL, ready to draw (premultiplied BGRA textures), so a
// tick reads each file once. A file that cannot be read is not remembered and is tried again on the next
// call. One per production, owned by its composition sources; main thread only.
#pragma once

#include "Platform/Gfx/Texture.h"

#include <QImage>
#include <QUrl>

#include <cstdint>
#include <map>
#include <optional>

namespace tessaroy::production {

class LayerImageCache {
public:
    struct Entry {
        platform::SharedTexture texture;
        std::uint64_t key = 0;
    };

    // None for a URL that is not a local file or a file that does not decode.
    std::optional<Entry> image(const QUrl& url);

private:
    std::map<QUrl, Entry> entries_;
};

} // namespace tessaroy::production
