// An FFmpeg filter graph (buffer -> filters -> buffersink) run on one fixed frame, as the peer the
// effect benchmarks compare with, and the counters they report beside it.
#pragma once

#include "CoreLimit.h"
#include "FrameTiming.h"
#include "Platform/Gfx/Texture.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace bench {

// Reports frames per second and the speed-up over the peer (by default "x_ffmpeg1": the peer's one-thread
// seconds per frame divided by ours); returns the seconds per frame.
inline double measureFrames(benchmark::State& state, double peerSeconds, const std::function<void()>& body,
    const char* ratioCounter = "x_ffmpeg1")
{
    const double perFrame = secondsPerFrame(state, body);
    state.counters["fps"] = 1 / perFrame;
    state.counters[ratioCounter] = peerSeconds / perFrame;
    return perFrame;
}

class FfmpegFilterPeer {
public:
    // `filters` in FFmpeg's graph syntax; the BGRA texture is converted once to `format`.
    FfmpegFilterPeer(const tessaroy::platform::Texture& bgra, AVPixelFormat format,
        const std::string& filters, int threads)
    {
        const int width = bgra.width();
        const int height = bgra.height();
        input_ = av_frame_alloc();
        input_->width = width;
        input_->height = height;
        input_->format = format;
        if (av_frame_get_buffer(input_, 0) < 0)
            throw std::runtime_error("frame");
        SwsContext* convert = sws_getContext(
            width, height, AV_PIX_FMT_BGRA, width, height, format, SWS_POINT, nullptr, nullptr, nullptr);
        const std::uint8_t* source[4] = {bgra.bytes(), nullptr, nullptr, nullptr};
        const int strides[4] = {int(bgra.bytesPerRow()), 0, 0, 0};
        sws_scale(convert, source, strides, 0, height, input_->data, input_->linesize);
        sws_freeContext(convert);

        graph_ = avfilter_graph_alloc();
        graph_->nb_threads = threads;
        const std::string args = "video_size=" + std::to_string(width) + "x" + std::to_string(height)
            + ":pix_fmt=" + std::to_string(int(format)) + ":time_base=1/30:pixel_aspect=1/1";
        AVFilterContext* source_ = nullptr;
        if (avfilter_graph_create_filter(
                &source_, avfilter_get_by_name("buffer"), "in", args.c_str(), nullptr, graph_)
                < 0
            || avfilter_graph_create_filter(
                   &sink_, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph_)
                < 0)
            throw std::runtime_error("graph ends");
        source_context_ = source_;
        AVFilterInOut* outputs = avfilter_inout_alloc();
        AVFilterInOut* inputs = avfilter_inout_alloc();
        outputs->name = av_strdup("in");
        outputs->filter_ctx = source_;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = sink_;
        if (avfilter_graph_parse_ptr(graph_, filters.c_str(), &inputs, &outputs, nullptr) < 0
            || avfilter_graph_config(graph_, nullptr) < 0)
            throw std::runtime_error("graph: " + filters);
        avfilter_inout_free(&inputs);
        avfilter_inout_free(&outputs);
        output_ = av_frame_alloc();
    }

    ~FfmpegFilterPeer()
    {
        av_frame_free(&output_);
        av_frame_free(&input_);
        avfilter_graph_free(&graph_);
    }

    FfmpegFilterPeer(const FfmpegFilterPeer&) = delete;
    FfmpegFilterPeer& operator=(const FfmpegFilterPeer&) = delete;

    // One frame through the graph.
    void runFrame()
    {
        input_->pts = pts_++;
        if (av_buffersrc_add_frame_flags(source_context_, input_, AV_BUFFERSRC_FLAG_KEEP_REF) < 0
            || av_buffersink_get_frame(sink_, output_) < 0)
            throw std::runtime_error("filter run");
        av_frame_unref(output_);
    }

private:
    AVFrame* input_ = nullptr;
    AVFrame* output_ = nullptr;
    AVFilterGraph* graph_ = nullptr;
    AVFilterContext* source_context_ = nullptr;
    AVFilterContext* sink_ = nullptr;
    std::int64_t pts_ = 0;
};

// The peer's median seconds per frame for `filters` on `format`, with `cores` threads held to as many
// cores (0: every core, one thread each), measured once per setting and kept.
inline double peerSecondsPerFrame(
    const tessaroy::platform::Texture& frame, AVPixelFormat format, const std::string& filters, int cores)
{
    static std::map<std::tuple<std::string, int, int>, double> measured;
    const auto key = std::tuple {filters, int(format), cores};
    if (const auto found = measured.find(key); found != measured.end())
        return found->second;
    const CoreLimit limit(cores);
    FfmpegFilterPeer graph(frame, format, filters, cores);
    graph.runFrame();
    return measured[key] = medianSeconds([&] { graph.runFrame(); }, 9);
}

// The peer as a benchmark of its own, on `cores` as above.
inline void measurePeer(benchmark::State& state, const tessaroy::platform::Texture& frame,
    AVPixelFormat format, const std::string& filters, int cores)
{
    const double reference = peerSecondsPerFrame(frame, format, filters, cores);
    const CoreLimit limit(cores);
    FfmpegFilterPeer graph(frame, format, filters, cores);
    measureFrames(
        state, reference, [&] { graph.runFrame(); }, "x_ffmpeg");
}

} // namespace bench
