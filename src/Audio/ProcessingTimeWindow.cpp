/*
 * Keeps a sliding window of durations by discarding the oldest beyond the capacity.
 */
#include "Audio/ProcessingTimeWindow.h"

#include <numeric>

namespace tessaroy::audio {

void ProcessingTimeWindow::append(double seconds)
{
    times_.push_back(seconds);
    while (times_.size() > capacity_)
        times_.pop_front();
}

double ProcessingTimeWindow::mean() const
{
    // Avoids dividing zero by zero, which would give NaN.
    if (times_.empty())
        return 0.0;
    return std::accumulate(times_.begin(), times_.end(), 0.0) / double(times_.size());
}

} // namespace tessaroy::audio
