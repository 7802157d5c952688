// The arithmetic of a live stream's figures: counts each appended frame and sound block into the
// status, measures the bit rate at most once a second, refreshes the statistics record and rates
// the connection. Times are host-clock nanoseconds. Owned by the streaming engine; its thread only.
#pragma once

#include "Streaming/StreamConfiguration.h"
#include "Streaming/StreamStatistics.h"
#include "Streaming/StreamingStatus.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace tessaroy::streaming {

class StreamStatisticsMeter {
public:
    explicit StreamStatisticsMeter(std::int64_t nowNanoseconds);

    // Forgets the frame times and starts a new bit-rate interval at `nowNanoseconds` from the
    // status's present byte count.
    void reset(const StreamingStatus& status, std::int64_t nowNanoseconds);

    // One more frame (and its bytes, a negative estimate counting none) in the status; the frame's
    // time joins those of the last second.
    void countVideoFrame(StreamingStatus& status, std::int64_t payloadBytes, std::int64_t nowNanoseconds);
    void countAudioBuffer(StreamingStatus& status, std::int64_t payloadBytes) const;

    // Measures the rates when a second or more has passed since the last measurement, then, when
    // the stream has a start time, rebuilds `statistics` from the status.
    void updatePeriodic(StreamingStatus& status, StreamStatistics& statistics,
        std::optional<std::int64_t> startNanoseconds, std::int64_t nowNanoseconds);

    // Half the frame rate reached, half the bit rate reached, each capped at 1 (and 0 for a rate
    // that is not positive).
    double connectionQuality(const StreamingStatus& status, const StreamConfiguration::VideoSettings& video) const;
    // Half the connection quality, half the share of frames not dropped.
    static double qualityScore(const StreamStatistics& statistics, const StreamingStatus& status);

    std::size_t framesInLastSecond() const { return frameTimes_.size(); }

private:
    std::deque<std::int64_t> frameTimes_;
    std::int64_t lastBitrateCalculation_;
    std::int64_t bytesAtLastCalculation_ = 0;
};

} // namespace tessaroy::streaming
