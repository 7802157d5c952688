// Holds pictures that follow a camera's frames to one per interval, taking one that comes up to
// half a camera frame early. A 30 fps camera's every other frame comes about 1/15 s after the last
// one taken, as often a little before as after; a gate that waits for the whole interval passes
// over each frame that comes a little early and takes the next, a camera frame later: 11 or so
// pictures a second instead of 15. Here a picture is due an interval after the last one taken (or
// after its due time, when it was taken early), and one that comes at most half a camera frame
// before that is taken; one that comes sooner is passed over, as the next frame comes closer to
// the due time. Taken early or not, the pictures stay at one per interval on average.
//
// The camera's frame interval is learnt from the frames it is told of; until then a frame is taken
// as 1/30 s long. The slack is at most half the interval, so a camera slower than the interval has
// every frame taken, and one a little faster never more than one per interval. Host nanoseconds; a
// plain value, on one thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace tessaroy::platform {

class RateGate {
public:
    static constexpr std::chrono::nanoseconds assumedFrameInterval {1'000'000'000 / 30};

    explicit RateGate(std::chrono::nanoseconds interval);

    std::chrono::nanoseconds interval() const { return std::chrono::nanoseconds(m_interval); }
    // A camera frame came at `now`: teaches the gate the camera's frame interval. A gap of more
    // than two intervals is a pause, not a frame interval.
    void frameCame(std::int64_t now);
    // The camera's frame interval as learnt so far (`assumedFrameInterval` before any).
    std::chrono::nanoseconds frameInterval() const;
    // How early a picture may come: half a camera frame, at most half the interval.
    std::chrono::nanoseconds slack() const;

    // Whether a picture that comes at `now` is taken; always before the first.
    bool isOpen(std::int64_t now) const;
    // A picture was taken at `now`: the next is due an interval after it, or after the due time it
    // was taken before.
    void taken(std::int64_t now);
    // A picture passed over was taken at `latestTurn()`, no later one having come. It counts as
    // taken at the earliest the gate would have taken it, so the pace moves toward pictures that
    // keep coming early (previews after a slow conversion, say) instead of holding each of them
    // back a turn; pictures are still counted no closer than an interval less the slack.
    void takenLate();
    // When the next picture is due; none before the first.
    std::optional<std::int64_t> due() const { return m_due; }
    // The end of the slack after the due time: where the frame to take has come if it comes at all,
    // so the time to take a picture passed over when no later one came. None before the first.
    std::optional<std::int64_t> latestTurn() const;
    // From the next picture on, none taken yet; the learnt frame interval stays.
    void restart();

private:
    std::int64_t m_interval;
    std::optional<std::int64_t> m_due;
    std::optional<std::int64_t> m_lastFrame;
    std::optional<std::int64_t> m_frameInterval;
};

} // namespace tessaroy::platform
