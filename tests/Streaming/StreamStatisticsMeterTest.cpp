#include "Streaming/StreamStatisticsMeter.h"

#include <gtest/gtest.h>

namespace tessaroy::streaming {
namespace {

constexpr std::int64_t ms = 1'000'000;
constexpr std::int64_t second = 1000 * ms;

const StreamConfiguration::VideoSettings& video()
{
    return StreamConfiguration::VideoSettings::defaults();
}

TEST(StreamStatisticsMeter, KeepsTheFramesOfTheLastSecond)
{
    StreamStatisticsMeter meter(0);
    StreamingStatus status;
    meter.countVideoFrame(status, 100, 0); // 1.01 s before the newest
    meter.countVideoFrame(status, 100, 10 * ms); // exactly 1.0 s before
    meter.countVideoFrame(status, 100, 510 * ms); // 0.5 s before
    meter.countVideoFrame(status, 100, 1010 * ms);
    EXPECT_EQ(meter.framesInLastSecond(), 3u);
    EXPECT_EQ(status.framesPublished, 4);
    EXPECT_EQ(status.bytesPublished, 400);
}

TEST(StreamStatisticsMeter, NegativeEstimatesCountNoBytes)
{
    StreamStatisticsMeter meter(0);
    StreamingStatus status;
    meter.countVideoFrame(status, -5, 0);
    meter.countAudioBuffer(status, -5);
    EXPECT_EQ(status.framesPublished, 1);
    EXPECT_EQ(status.audioBuffersPublished, 1);
    EXPECT_EQ(status.bytesPublished, 0);
}

TEST(StreamStatisticsMeter, MeasuresTheBitRateOnceASecond)
{
    StreamStatisticsMeter meter(0);
    StreamingStatus status;
    StreamStatistics statistics;
    meter.countAudioBuffer(status, 250'000);
    meter.updatePeriodic(status, statistics, std::nullopt, 990 * ms);
    EXPECT_EQ(status.currentBitrate, 0.0);
    meter.updatePeriodic(status, statistics, std::nullopt, second);
    EXPECT_DOUBLE_EQ(status.currentBitrate, 2'000'000.0);
    EXPECT_DOUBLE_EQ(status.averageBitrate, 200'000.0);
    // Nothing sent for a second: the rate drops to 0 and the average decays.
    meter.updatePeriodic(status, statistics, std::nullopt, 2 * second);
    EXPECT_EQ(status.currentBitrate, 0.0);
    EXPECT_DOUBLE_EQ(status.averageBitrate, 180'000.0);
}

TEST(StreamStatisticsMeter, AResetMeasuresOnlyTheNewInterval)
{
    StreamStatisticsMeter meter(0);
    StreamingStatus status;
    StreamStatistics statistics;
    meter.countAudioBuffer(status, 1'000'000);
    meter.reset(status, 5 * second);
    meter.countAudioBuffer(status, 125'000);
    meter.updatePeriodic(status, statistics, std::nullopt, 6 * second);
    EXPECT_DOUBLE_EQ(status.currentBitrate, 1'000'000.0);
}

TEST(StreamStatisticsMeter, BuildsTheStatisticsFromTheStart)
{
    StreamStatisticsMeter meter(0);
    StreamingStatus status;
    StreamStatistics statistics;
    for (int frame = 0; frame < 60; ++frame)
        meter.countVideoFrame(status, 1000, frame * 33 * ms);
    meter.countAudioBuffer(status, 4096);
    meter.updatePeriodic(status, statistics, std::int64_t {0}, 2 * second);
    EXPECT_DOUBLE_EQ(statistics.duration, 2.0);
    EXPECT_EQ(statistics.totalFrames, 60);
    EXPECT_EQ(statistics.totalAudioBuffers, 1);
    EXPECT_DOUBLE_EQ(statistics.averageFrameRate, 30.0);
    const double peak = statistics.peakBitrate;
    EXPECT_GT(peak, 0.0);
    // A quieter interval never lowers the peak.
    meter.updatePeriodic(status, statistics, std::int64_t {0}, 4 * second);
    EXPECT_EQ(statistics.peakBitrate, peak);
    // Without a start time the record stands.
    meter.updatePeriodic(status, statistics, std::nullopt, 6 * second);
    EXPECT_DOUBLE_EQ(statistics.duration, 4.0);
}

TEST(StreamStatisticsMeter, ConnectionQuality)
{
    struct Case {
        int frames;
        double bitrate;
        double quality;
    };
    const Case cases[] = {{15, 1'250'000, 0.5}, {45, 5'000'000, 1.0}, {0, 0, 0.0}};
    for (const Case& c : cases) {
        StreamStatisticsMeter meter(0);
        StreamingStatus status;
        for (int frame = 0; frame < c.frames; ++frame)
            meter.countVideoFrame(status, 0, frame * ms);
        status.currentBitrate = c.bitrate;
        EXPECT_DOUBLE_EQ(meter.connectionQuality(status, video()), c.quality) << c.frames;
    }
    StreamStatisticsMeter meter(0);
    StreamConfiguration::VideoSettings zeroRates = video();
    zeroRates.frameRate = 0;
    zeroRates.bitrate = 0;
    EXPECT_EQ(meter.connectionQuality(StreamingStatus {}, zeroRates), 0.0);
}

TEST(StreamStatisticsMeter, QualityScore)
{
    StreamingStatus status;
    status.connectionQuality = 0.5;
    StreamStatistics statistics;
    EXPECT_DOUBLE_EQ(StreamStatisticsMeter::qualityScore(statistics, status), 0.75);
    statistics.totalFrames = 100;
    statistics.droppedFrames = 150;
    EXPECT_DOUBLE_EQ(StreamStatisticsMeter::qualityScore(statistics, status), 0.25);
    statistics.droppedFrames = 50;
    EXPECT_DOUBLE_EQ(StreamStatisticsMeter::qualityScore(statistics, status), 0.5);
}

} // namespace
} // namespace tessaroy::streaming
