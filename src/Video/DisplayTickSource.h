// A source of display refreshes: calls its handler once per refresh with the host time at which the
// refresh will reach the screen, on a thread of its own, only while started. Owned by the display-link
// hub; the real one is `DisplayClockThread`, tests drive a manual one.
#pragma once

#include <cstdint>
#include <functional>

namespace tessaroy::video {

class DisplayTickSource {
public:
    using Handler = std::function<void(std::uint64_t hostTime)>;

    virtual ~DisplayTickSource() = default;
    // Set once, before the first start.
    virtual void setHandler(Handler handler) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

} // namespace tessaroy::video
