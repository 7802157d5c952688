/*
 * Answers picture lookups from a map of slots keyed by URL. A first lookup files a pending slot
 * and sends the decode to the thread pool; the result is posted back to the main thread, where it
 * turns the slot ready or failed and may push out older pictures. Slots are touched on the main
 * thread only, so they need no lock. The pool job holds the store weakly, so the cache may be
 * destroyed while a decode runs.
 */
#include "Production/LayerImageCache.h"

#include "Platform/Media/StillImageReader.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/QueuedPost.h"

namespace tessaroy::production {

// A ready URL is in both `slots` and `shown`; a pending or failed one is in `slots` alone, so
// eviction never meets it.
struct LayerImageCache::Store {
    enum class State { pending, ready, failed };
    struct Slot {
        State state = State::pending;
        Entry entry;
        std::size_t bytes = 0;
        // Place in `shown`, for ready pictures.
        std::list<QUrl>::iterator place;
    };

    void land(const QUrl& url, platform::SharedTexture texture, std::uint64_t key)
    {
        const auto found = slots.find(url);
        if (found == slots.end())
            return;
        Slot& slot = found->second;
        if (!texture) {
            slot.state = State::failed;
            return;
        }
        slot.state = State::ready;
        slot.entry = {std::move(texture), key};
        // Remembered so that eviction subtracts exactly what was added here.
        slot.bytes = slot.entry.texture->allocatedSize();
        storedBytes += slot.bytes;
        shown.push_front(url);
        slot.place = shown.begin();
        // The picture that just landed stays even when it alone exceeds the bound.
        while (storedBytes > capacityBytes && shown.size() > 1) {
            // With 1920 by 1080 pictures of 8,294,400 bytes each, 16 fit into the default
            // 134,217,728 and the 17th to land pushes out one. An evicted URL loses its slot, so
            // its next lookup decodes again.
            const auto oldest = slots.find(shown.back());
            storedBytes -= oldest->second.bytes;
            shown.pop_back();
            slots.erase(oldest);
        }
    }

    Decoder decode;
    std::size_t capacityBytes = 0;
    std::size_t storedBytes = 0;
    std::map<QUrl, Slot> slots;
    // Ready pictures, most recently shown first.
    std::list<QUrl> shown;
};

QImage LayerImageCache::decodeFitting(const QString& path, QSize fitInside)
{
    const auto picture = platform::StillImageReader::read(path.toStdString(), fitInside);
    return picture ? picture->image : QImage();
}

LayerImageCache::LayerImageCache(Decoder decode, std::size_t capacityBytes)
    : store_(std::make_shared<Store>())
{
    store_->decode = std::move(decode);
    store_->capacityBytes = capacityBytes;
}

LayerImageCache::~LayerImageCache() = default;

LayerImageCache::Lookup LayerImageCache::image(const QUrl& url)
{
    Store& store = *store_;
    if (const auto found = store.slots.find(url); found != store.slots.end()) {
        Store::Slot& slot = found->second;
        switch (slot.state) {
        case Store::State::pending:
            return {};
        case Store::State::failed:
            return {std::nullopt, true};
        case Store::State::ready:
            // Splicing moves the node without invalidating `slot.place`, so the stored iterator
            // stays good for the next move.
            store.shown.splice(store.shown.begin(), store.shown, slot.place);
            return {slot.entry, false};
        }
    }
    if (!url.isLocalFile()) {
        store.slots[url].state = Store::State::failed;
        return {std::nullopt, true};
    }
    // Filed before the job is posted, so lookups during the decode find the slot and start no
    // second one.
    store.slots[url].state = Store::State::pending;
    platform::postToThreadPool([weak = std::weak_ptr<Store>(store_), decode = store.decode, url] {
        const QImage decoded = decode(url.toLocalFile(), largestPicture);
        platform::SharedTexture texture;
        std::uint64_t key = 0;
        // A null image or a texture that cannot be made leaves `texture` null, which `land` files
        // as failed.
        if (!decoded.isNull()) {
            const QImage premultiplied = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (auto made = platform::Texture::fromImage(premultiplied)) {
                texture = *made;
                key = std::uint64_t(premultiplied.cacheKey());
            }
        }
        platform::MainThread::post([weak, url, texture = std::move(texture), key]() mutable {
            if (const auto alive = weak.lock())
                alive->land(url, std::move(texture), key);
        });
    });
    return {};
}

std::size_t LayerImageCache::storedBytes() const
{
    return store_->storedBytes;
}

} // namespace tessaroy::production
