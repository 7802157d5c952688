// What one reader of a bus's composited pictures holds: a newest-only box the compositor drops each
// new picture into. A monitor reads `latest()` whenever it paints; a consumer that needs every new
// picture once (recorder, streamer, external output) calls `take()` and repeats or skips as it likes.
// Pictures replaced before they were taken are counted, so a late reader never grows a queue unseen.
//
// Made by `CompositedFrameBroadcast::openReader()` and owned by the reader; releasing it ends delivery.
// Thread-safe: the compositor delivers on its own thread, readers read on theirs.
#pragma once

#include "Production/CompositedFrame.h"

#include <cstdint>
#include <mutex>
#include <optional>

namespace tessaroy::production {

class CompositedFrameMailbox {
public:
    // The newest picture not taken yet, once.
    std::optional<CompositedFrame> take();
    // The newest picture delivered, taken or not; an empty frame before the first.
    CompositedFrame latest() const;
    // Pictures that were replaced by a newer one before anyone took them.
    std::uint64_t droppedCount() const;

    void deliver(CompositedFrame frame);

private:
    mutable std::mutex mutex_;
    CompositedFrame latest_;
    bool unread_ = false;
    std::uint64_t dropped_ = 0;
};

} // namespace tessaroy::production
