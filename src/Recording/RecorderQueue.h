// A first-in first-out queue bounded by a count and a size in bytes: an item that would pass either
// bound is refused and counted, so a recorder that falls behind drops new media instead of growing
// without limit. Not locked: its owner holds the lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace tessaroy::recording {

template<class T>
class RecorderQueue {
public:
    RecorderQueue(std::size_t maxCount, std::size_t maxBytes)
        : maxCount_(maxCount)
        , maxBytes_(maxBytes)
    {
    }

    // False, and the item is counted as dropped, when the queue is full.
    bool push(T item, std::size_t bytes)
    {
        if (items_.size() >= maxCount_ || bytes_ + bytes > maxBytes_) {
            ++dropped_;
            return false;
        }
        bytes_ += bytes;
        items_.push_back({std::move(item), bytes});
        return true;
    }
    std::optional<T> pop()
    {
        if (items_.empty())
            return std::nullopt;
        Entry entry = std::move(items_.front());
        items_.pop_front();
        bytes_ -= entry.bytes;
        return std::move(entry.item);
    }
    const T* front() const { return items_.empty() ? nullptr : &items_.front().item; }
    void clear()
    {
        items_.clear();
        bytes_ = 0;
    }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    std::uint64_t dropped() const { return dropped_; }
    void resetDropped() { dropped_ = 0; }

private:
    struct Entry {
        T item;
        std::size_t bytes;
    };

    const std::size_t maxCount_;
    const std::size_t maxBytes_;
    std::deque<Entry> items_;
    std::size_t bytes_ = 0;
    std::uint64_t dropped_ = 0;
};

} // namespace tessaroy::recording
