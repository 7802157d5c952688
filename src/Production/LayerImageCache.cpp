#include "Production/LayerImageCache.h"

#include <QImageReader>

namespace tessaroy::production {

std::optional<LayerImageCache::Entry> LayerImageCache::image(const QUrl& url)
{
    if (const auto found = entries_.find(url); found != entries_.end())
        return found->second;
    if (!url.isLocalFile())
        return std::nullopt;
    QImageReader reader(url.toLocalFile());
    reader.setAutoTransform(true);
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return std::nullopt;
    const QImage premultiplied = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    auto texture = platform::Texture::fromImage(premultiplied);
    if (!texture)
        return std::nullopt;
    Entry entry {*texture, std::uint64_t(premultiplied.cacheKey())};
    entries_.emplace(url, entry);
    return entry;
}

} // namespace tessaroy::production
