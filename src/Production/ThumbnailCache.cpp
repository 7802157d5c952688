#include "Production/ThumbnailCache.h"

#include <algorithm>

namespace tessaroy::production {

ThumbnailCache::ThumbnailCache(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1))
{
}

std::optional<QImage> ThumbnailCache::find(const QString& key)
{
    const auto found = byKey_.find(key);
    if (found == byKey_.end())
        return std::nullopt;
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->second;
}

void ThumbnailCache::store(const QString& key, QImage image)
{
    remove(key);
    entries_.emplace_front(key, std::move(image));
    byKey_[key] = entries_.begin();
    if (entries_.size() > capacity_) {
        byKey_.erase(entries_.back().first);
        entries_.pop_back();
    }
}

void ThumbnailCache::remove(const QString& key)
{
    const auto found = byKey_.find(key);
    if (found == byKey_.end())
        return;
    entries_.erase(found->second);
    byKey_.erase(found);
}

void ThumbnailCache::clear()
{
    entries_.clear();
    byKey_.clear();
}

} // namespace tessaroy::production
