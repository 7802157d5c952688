// Plays a stream back from the RTMP server (or an FLV file the server recorded) with libavformat on
// a thread of its own, as a viewer would: the codecs it carries, the counter and the time that each
// decoded picture shows, and the times of its sound packets. Stops at the stream's end, at stop(),
// or when its time is up.
#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/rational.h>
struct AVCodecContext;
struct AVFrame;
}

namespace tessaroy::test {

class RtmpReadBack {
public:
    // The counter is written as `counterBits` stripes across the picture, most significant first.
    static constexpr int counterBits = 12;

    struct Result {
        QString videoCodec;
        QString audioCodec;
        std::vector<int> counters;
        // The stream's time of each of them, milliseconds.
        std::vector<std::int64_t> videoMilliseconds;
        // When each of them was decoded, steady-clock nanoseconds.
        std::vector<std::int64_t> arrivals;
        std::vector<double> audioSeconds;
        QString failure;
    };

    RtmpReadBack(QString url, std::chrono::seconds limit);
    ~RtmpReadBack();

    // The counter of the picture's stripes.
    static int counterOf(const AVFrame& frame);

    void stop();
    // Waits for the reading thread; call once.
    Result finish();
    // Pictures decoded so far.
    int picturesSeen() const { return pictures_; }

private:
    void read();
    static int interrupted(void* opaque);
    void takePictures(AVCodecContext& decoder, AVFrame& frame, AVRational timeBase);

    const QString url_;
    const std::chrono::steady_clock::time_point deadline_;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> pictures_ = 0;
    Result result_;
    std::thread thread_;
};

} // namespace tessaroy::test
