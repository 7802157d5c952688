/*
 * Holds decoded pictures sorted by presentation time between a thread that pushes and one that
 * takes. A reset sets the generation that later pushes must match, and makes the first picture of
 * that generation due whatever its time. Each take records its lateness, which a push into a full
 * queue then uses to drop overtaken pictures by the same rule.
 */
#include "Platform/Media/VideoPictureQueue.h"

#include <algorithm>
#include <chrono>

namespace tessaroy::platform {

bool VideoPictureQueue::push(
    DecodedPicture picture, std::uint64_t generation, const std::function<std::int64_t()>& dueNanoseconds)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (closed_ || generation != generation_ || pictures_.size() < capacity_)
            break;
        // The callback runs with the mutex held, so it must not call back into this queue.
        const std::int64_t due = dueNanoseconds();
        // The last picture is never dropped here. With pictures at 0, 40 and 80 ms, a lateness of
        // 10 ms and a due time of 95 ms, those at 0 and 40 go and 80 stays.
        while (pictures_.size() >= 2 && pictures_[1].presentationNanoseconds + latenessNanoseconds_ <= due)
            pictures_.pop_front();
        if (pictures_.size() < capacity_)
            break;
        // The wait is timed because the passing of item time notifies nobody; the due time is
        // asked for again after at most about 5 ms.
        space_.wait_for(lock, std::chrono::milliseconds(5));
    }
    if (closed_ || generation != generation_)
        return false;
    // Decoders deliver in presentation order; keep the queue sorted should one not.
    auto position = pictures_.end();
    // The comparison is strict, so pictures with equal times keep their order of arrival.
    while (position != pictures_.begin()
        && std::prev(position)->presentationNanoseconds > picture.presentationNanoseconds)
        --position;
    pictures_.insert(position, std::move(picture));
    return true;
}

void VideoPictureQueue::reset(std::uint64_t generation)
{
    std::deque<DecodedPicture> dropped;
    {
        std::lock_guard lock(mutex_);
        generation_ = generation;
        takenInGeneration_ = false;
        dropped.swap(pictures_);
    }
    space_.notify_all();
}

void VideoPictureQueue::close()
{
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    space_.notify_all();
}

bool VideoPictureQueue::isDueLocked(std::int64_t itemNanoseconds) const
{
    return !pictures_.empty()
        && (!takenInGeneration_ || pictures_.front().presentationNanoseconds <= itemNanoseconds);
}

bool VideoPictureQueue::hasPictureDue(std::int64_t itemNanoseconds) const
{
    std::lock_guard lock(mutex_);
    return isDueLocked(itemNanoseconds);
}

std::optional<DecodedPicture> VideoPictureQueue::takePictureDue(
    std::int64_t itemNanoseconds, std::int64_t latenessNanoseconds)
{
    std::optional<DecodedPicture> taken;
    {
        std::lock_guard lock(mutex_);
        latenessNanoseconds_ = std::max<std::int64_t>(latenessNanoseconds, 0);
        // With pictures at 0, 40, 80 and 120 ms and an item time of 85, no lateness returns 80. A
        // lateness of 20 ms returns 40, since 80 + 20 is past 85, and 80 waits for the next call.
        while (isDueLocked(itemNanoseconds)) {
            taken = std::move(pictures_.front());
            pictures_.pop_front();
            takenInGeneration_ = true;
            const bool overtaken = !pictures_.empty()
                && pictures_.front().presentationNanoseconds + latenessNanoseconds_ <= itemNanoseconds;
            if (!overtaken)
                break;
        }
    }
    if (taken)
        space_.notify_all();
    return taken;
}

std::optional<std::int64_t> VideoPictureQueue::frontPresentationNanoseconds() const
{
    std::lock_guard lock(mutex_);
    if (pictures_.empty())
        return std::nullopt;
    return pictures_.front().presentationNanoseconds;
}

std::size_t VideoPictureQueue::count() const
{
    std::lock_guard lock(mutex_);
    return pictures_.size();
}

} // namespace tessaroy::platform
