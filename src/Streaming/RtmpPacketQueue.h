// The bounded queue between a stream's encoders and its sender. A slow network never holds up the
// encoders: when the queue is full, an arriving video packet is dropped and so is every video
// packet after it up to the next keyframe that finds room, so the receiver never gets a group of
// pictures with a hole in it; sound that finds no room is dropped as it comes. Both drops are
// counted. Thread-safe: the encoder thread pushes, the sender thread pops, any thread closes.
#pragma once

#include "Platform/Media/EncodedPacket.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace tessaroy::streaming {

class RtmpPacketQueue {
public:
    struct Item {
        platform::EncodedPacket packet;
        bool video = false;
        bool keyframe = false;
    };

    // About three seconds of 1080p30 at the default rate, either bound reached first.
    static constexpr std::size_t defaultMaxPackets = 240;
    static constexpr std::size_t defaultMaxBytes = 4 * 1024 * 1024;

    explicit RtmpPacketQueue(std::size_t maxPackets = defaultMaxPackets, std::size_t maxBytes = defaultMaxBytes);

    // False when the packet was dropped (or the queue is closed).
    bool push(Item item);
    // The oldest packet; waits for one; nothing once closed, or once finished and empty.
    std::optional<Item> pop();
    // The last push has been made: later pushes are refused, and the sender takes what was queued.
    void finish();
    // Wakes the sender; later pushes are refused, and what was queued is let go.
    void close();

    std::int64_t droppedVideoPackets() const { return droppedVideo_; }
    std::int64_t droppedAudioPackets() const { return droppedAudio_; }

private:
    const std::size_t maxPackets_;
    const std::size_t maxBytes_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Item> items_;
    std::size_t bytes_ = 0;
    bool closed_ = false;
    bool finished_ = false;
    bool droppingUntilKeyframe_ = false;
    std::atomic<std::int64_t> droppedVideo_ = 0;
    std::atomic<std::int64_t> droppedAudio_ = 0;
};

} // namespace tessaroy::streaming
