// The steps between a movie's pictures as its video track stamps them: the shortest, the longest and
// how many are off a nominal step, read with libavformat from the finished file.
#pragma once

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace bench {

struct MovieFrameSteps {
    std::int64_t pictures = 0;
    double shortestMs = 0.0;
    double longestMs = 0.0;
    std::int64_t offNominal = 0;
};

// Steps further than `toleranceMs` from `nominalMs` count as off; no picture means an empty result.
inline MovieFrameSteps movieFrameSteps(const QString& path, double nominalMs, double toleranceMs = 0.5)
{
    MovieFrameSteps steps;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return steps;
    std::vector<double> times;
    const int video = avformat_find_stream_info(input, nullptr) < 0
        ? -1
        : av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVPacket* packet = av_packet_alloc();
    while (video >= 0 && av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == video && packet->pts != AV_NOPTS_VALUE)
            times.push_back(1000.0 * double(packet->pts) * av_q2d(input->streams[video]->time_base));
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&input);
    std::sort(times.begin(), times.end());
    steps.pictures = std::int64_t(times.size());
    if (times.size() < 2)
        return steps;
    steps.shortestMs = std::numeric_limits<double>::max();
    for (std::size_t i = 1; i < times.size(); ++i) {
        const double step = times[i] - times[i - 1];
        steps.shortestMs = std::min(steps.shortestMs, step);
        steps.longestMs = std::max(steps.longestMs, step);
        if (std::abs(step - nominalMs) > toleranceMs)
            ++steps.offNominal;
    }
    return steps;
}

} // namespace bench
