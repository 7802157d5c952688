// The most recent processing times (seconds) of a stage, at most `capacity` of them, oldest
// first, for the mean that statistics report. Owned by one engine and touched on its executor.
#pragma once

#include <cstddef>
#include <deque>

namespace tessaroy::audio {

class ProcessingTimeWindow {
public:
    static constexpr std::size_t defaultCapacity = 100;

    explicit ProcessingTimeWindow(std::size_t capacity = defaultCapacity)
        : capacity_(capacity)
    {
    }

    void append(double seconds);
    void clear() { times_.clear(); }
    // 0 when empty.
    double mean() const;
    std::size_t size() const { return times_.size(); }
    const std::deque<double>& times() const { return times_; }

private:
    std::size_t capacity_;
    std::deque<double> times_;
};

} // namespace tessaroy::audio
