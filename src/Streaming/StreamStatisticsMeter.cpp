/*
 * Keeps a live stream's figures in records the caller owns, holding between calls only recent
 * frame times and where the current bit-rate interval began. The count methods raise the totals in
 * the status, and updatePeriodic() turns their growth into rates and carries them into the
 * statistics. connectionQuality() only returns its result, while qualityScore() reads the value
 * held in the status.
 */
#include "Streaming/StreamStatisticsMeter.h"

#include <algorithm>

namespace tessaroy::streaming {

namespace {

constexpr std::int64_t oneSecond = 1'000'000'000;

double secondsBetween(std::int64_t from, std::int64_t to)
{
    return static_cast<double>(to - from) / 1e9;
}

} // namespace

StreamStatisticsMeter::StreamStatisticsMeter(std::int64_t nowNanoseconds)
    : lastBitrateCalculation_(nowNanoseconds)
{
}

void StreamStatisticsMeter::reset(const StreamingStatus& status, std::int64_t nowNanoseconds)
{
    frameTimes_.clear();
    lastBitrateCalculation_ = nowNanoseconds;
    // From the present count, so the first measurement holds only this interval's bytes.
    bytesAtLastCalculation_ = status.bytesPublished;
}

void StreamStatisticsMeter::countVideoFrame(
    StreamingStatus& status, std::int64_t payloadBytes, std::int64_t nowNanoseconds)
{
    frameTimes_.push_back(nowNanoseconds);
    while (!frameTimes_.empty() && nowNanoseconds - frameTimes_.front() > oneSecond)
        frameTimes_.pop_front();
    ++status.framesPublished;
    status.bytesPublished += std::max<std::int64_t>(payloadBytes, 0);
}

void StreamStatisticsMeter::countAudioBuffer(StreamingStatus& status, std::int64_t payloadBytes) const
{
    ++status.audioBuffersPublished;
    status.bytesPublished += std::max<std::int64_t>(payloadBytes, 0);
}

void StreamStatisticsMeter::updatePeriodic(StreamingStatus& status, StreamStatistics& statistics,
    std::optional<std::int64_t> startNanoseconds, std::int64_t nowNanoseconds)
{
    // The wait also keeps `elapsed` at one second or more, so the division never meets zero. With
    // 312,500 bytes in 1.25 s, 2,500,000 bits give 2,000,000 bits per second.
    if (nowNanoseconds - lastBitrateCalculation_ >= oneSecond) {
        const double elapsed = secondsBetween(lastBitrateCalculation_, nowNanoseconds);
        const double bits = static_cast<double>(status.bytesPublished - bytesAtLastCalculation_) * 8.0;
        status.currentBitrate = bits / elapsed;
        // A tenth of each measurement enters the average, which smooths out bursts: from 0, a
        // steady 2,000,000 gives 200,000, then 380,000.
        status.averageBitrate = status.averageBitrate * 0.9 + status.currentBitrate * 0.1;
        lastBitrateCalculation_ = nowNanoseconds;
        bytesAtLastCalculation_ = status.bytesPublished;
    }
    if (!startNanoseconds)
        return;
    const double sinceStart = secondsBetween(*startNanoseconds, nowNanoseconds);
    // Starting from a copy keeps the fields not set below, the dropped counts and the reconnection
    // count, as they were.
    StreamStatistics next = statistics;
    next.duration = sinceStart;
    next.totalFrames = status.framesPublished;
    next.totalAudioBuffers = status.audioBuffersPublished;
    next.averageFrameRate = sinceStart > 0.0 ? static_cast<double>(status.framesPublished) / sinceStart : 0.0;
    next.averageBitrate = status.averageBitrate;
    next.peakBitrate = std::max(statistics.peakBitrate, status.currentBitrate);
    next.qualityScore = qualityScore(statistics, status);
    statistics = next;
}

double StreamStatisticsMeter::connectionQuality(
    const StreamingStatus& status, const StreamConfiguration::VideoSettings& video) const
{
    const auto share = [](double reached, double target) {
        return target > 0.0 ? std::clamp(reached / target, 0.0, 1.0) : 0.0;
    };
    return (share(static_cast<double>(frameTimes_.size()), video.frameRate)
               + share(status.currentBitrate, static_cast<double>(video.bitrate)))
        / 2.0;
}

double StreamStatisticsMeter::qualityScore(const StreamStatistics& statistics, const StreamingStatus& status)
{
    const double frames = static_cast<double>(std::max<std::int64_t>(statistics.totalFrames, 1));
    // At least one frame is assumed, so a stream without frames divides by 1. With 30 dropped of
    // 300 this part is 0.9, and a connection quality of 0.7 makes the score 0.8.
    const double framePart = std::max(1.0 - static_cast<double>(statistics.droppedFrames) / frames, 0.0);
    return (status.connectionQuality + framePart) / 2.0;
}

} // namespace tessaroy::streaming
