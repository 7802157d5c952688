// What one reader of a bus's composited pictures holds. A picture reader is a newest-only box that
// takes each new picture (a monitor reads `latest()` whenever it paints; the external output calls
// `take()` and repeats or skips as it likes); the same picture handed on again for a later tick only
// moves its stamp. A tick reader keeps every tick's picture in order, the ones handed on again
// included, for outputs that need one picture per tick (recorder, streamer), up to a few ticks behind.
// Pictures replaced or pushed out before they were taken are counted, so a late reader never grows a
// queue unseen.
//
// Made by `CompositedFrameBroadcast::openReader()` and owned by the reader; releasing it ends delivery.
// Thread-safe: the compositor delivers on its clock's thread, readers read on theirs.
#pragma once

#include "Production/CompositedFrame.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace tessaroy::production {

class CompositedFrameMailbox {
public:
    enum class Kind { newestPicture, everyTick };
    // Ticks a tick reader keeps before the oldest goes.
    static constexpr std::size_t keptTicks = 8;

    explicit CompositedFrameMailbox(Kind kind = Kind::newestPicture)
        : kind_(kind)
    {
    }

    // The oldest tick not taken yet (a picture reader: the newest new picture), once.
    std::optional<CompositedFrame> take();
    // The newest picture delivered, taken or not; an empty frame before the first.
    CompositedFrame latest() const;
    // Pictures that were replaced or pushed out before anyone took them.
    std::uint64_t droppedCount() const;

    void deliver(CompositedFrame frame);

private:
    const Kind kind_;
    mutable std::mutex mutex_;
    CompositedFrame latest_;
    std::deque<CompositedFrame> unread_;
    std::uint64_t dropped_ = 0;
};

} // namespace tessaroy::production
