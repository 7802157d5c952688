// The finished thumbnails of a media library, by key (the file's URL), bounded: once it holds its
// capacity, storing one more drops the least recently used. Main thread only; owned by the
// thumbnail manager.
#pragma once

#include <QImage>
#include <QString>

#include <cstddef>
#include <list>
#include <map>
#include <optional>
#include <utility>

namespace tessaroy::production {

class ThumbnailCache {
public:
    explicit ThumbnailCache(std::size_t capacity);

    // Counts as a use.
    std::optional<QImage> find(const QString& key);
    // Replaces an entry of the same key.
    void store(const QString& key, QImage image);
    void remove(const QString& key);
    void clear();
    std::size_t size() const { return entries_.size(); }

private:
    using Entries = std::list<std::pair<QString, QImage>>;

    std::size_t capacity_;
    Entries entries_; // most recently used first
    std::map<QString, Entries::iterator> byKey_;
};

} // namespace tessaroy::production
