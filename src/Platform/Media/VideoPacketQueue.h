// Compressed video packets from a player's demux thread to its decode thread, with in-band markers for
// a seek (flush the decoder, start a new generation) and for the end of the file (drain). Bounded: the
// demuxer waits when the decoder falls behind. Any thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

extern "C" {
struct AVPacket;
}

namespace tessaroy::platform {

struct PacketDeleter {
    void operator()(AVPacket* packet) const;
};
using PacketPointer = std::unique_ptr<AVPacket, PacketDeleter>;
PacketPointer makePacket();

struct VideoPacketItem {
    enum class Kind { packet, flush, drain };
    Kind kind = Kind::packet;
    PacketPointer packet;
    std::uint64_t generation = 0;
    // With `flush`: pictures that end before this item time are decoded but not shown (exact seek).
    std::int64_t showFromNanoseconds = 0;
};

class VideoPacketQueue {
public:
    explicit VideoPacketQueue(std::size_t capacity)
        : capacity_(capacity)
    {
    }

    // Packets wait for room; markers are never refused. False once closed.
    bool push(VideoPacketItem item);
    // Drops queued packets and queues the marker in front of everything to come.
    void replaceWith(VideoPacketItem marker);
    // Waits for an item; none once closed.
    std::optional<VideoPacketItem> pop();
    bool isFull() const;
    void close();

private:
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<VideoPacketItem> items_;
    bool closed_ = false;
};

} // namespace tessaroy::platform
