// Which program pictures a stream takes at its own frame rate: the first picture starts a grid of
// 1 / rate steps, and a picture is taken when its time reaches the next point of the grid (up to a
// quarter of a step early), stamped with that point. A 60 fps program on a 30 fps stream gives every
// second tick, stamped exactly 1 / 30 s apart, and the encoder sees no more pictures than it sends;
// a program slower than the stream has each picture taken, on the grid point at its time. A rate
// that is not positive counts as 1 fps. A plain value; one thread at a time.
#pragma once

#include <cstdint>
#include <optional>

namespace tessaroy::streaming {

class StreamFrameGrid {
public:
    explicit StreamFrameGrid(double framesPerSecond);

    // The stamp the picture at `nanoseconds` goes out with, or nothing when the stream has a picture
    // for that point of the grid already (or a later one).
    std::optional<std::int64_t> take(std::int64_t nanoseconds);

private:
    double stepNanoseconds_;
    std::optional<std::int64_t> origin_;
    std::int64_t lastPoint_ = 0;
};

} // namespace tessaroy::streaming
