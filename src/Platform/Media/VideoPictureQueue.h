// The decoded pictures a player holds ahead of its clock, oldest first, bounded so decoding stays a few
// frames ahead and never piles up. The decode thread pushes (waiting while full); the video output takes
// the picture due at an item time and drops the older ones, or, for a consumer that allows some lateness
// (a couple of display ticks), the oldest picture not yet overtaken by more than that. A reset starts a new
// generation (after a seek): pushes of an older generation are dropped and waiting pushers wake. The first
// picture of a generation is due at once, so a cued clip whose first picture lies a little after its start
// shows that picture instead of nothing. Any thread.
#pragma once

#include "Platform/Media/DecodedPicture.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace tessaroy::platform {

class VideoPictureQueue {
public:
    explicit VideoPictureQueue(std::size_t capacity)
        : capacity_(capacity)
    {
    }

    // False when the picture was dropped: another generation began or the queue was closed. While the
    // queue is full, pictures that a later due picture has overtaken (`dueNanoseconds` gives the item
    // time now) by more than the consumer's last lateness are dropped, so a player nobody pulls from
    // keeps going.
    bool push(DecodedPicture picture, std::uint64_t generation,
        const std::function<std::int64_t()>& dueNanoseconds);
    void reset(std::uint64_t generation);
    // Wakes every waiting pusher for good.
    void close();

    // Some picture at or before the time (or the generation's first) that has not been taken yet.
    bool hasPictureDue(std::int64_t itemNanoseconds) const;
    // The newest picture at or before the time (or the generation's first); older ones are dropped. With
    // a lateness, a picture whose successor became due less than `latenessNanoseconds` ago is still
    // owed: it is taken, and its successor waits for the next call, so a tick that came a little early
    // or late does not lose a picture.
    std::optional<DecodedPicture> takePictureDue(
        std::int64_t itemNanoseconds, std::int64_t latenessNanoseconds = 0);
    // The picture that would be shown first, without taking it.
    std::optional<std::int64_t> frontPresentationNanoseconds() const;
    std::size_t count() const;

private:
    bool isDueLocked(std::int64_t itemNanoseconds) const;

    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable space_;
    std::deque<DecodedPicture> pictures_;
    std::uint64_t generation_ = 0;
    bool takenInGeneration_ = false;
    std::int64_t latenessNanoseconds_ = 0;
    bool closed_ = false;
};

} // namespace tessaroy::platform
