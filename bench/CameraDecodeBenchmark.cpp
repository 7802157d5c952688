// Per-frame cost of a 1080p MJPEG camera frame to BGRA: libturbojpeg (what the capture hub uses)
// beside libavcodec's MJPEG decoder with swscale on the very same frames, and the cost of each
// extra session that the hub fans one camera's frames out to.
#include "Platform/Capture/CameraCaptureHub.h"
#include "Platform/Capture/CameraFrameDecoder.h"
#include "Platform/Capture/CameraPixelFormat.h"
#include "Platform/Capture/fake/FakeCameraPattern.h"
#include "Platform/Time/SystemHostClock.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <vector>

using namespace tessaroy::platform;

namespace {

// Times two MJPEG decoders on one shared set of encoded frames, then the hub's delivery of one
// frame to several sessions. Both decoders write BGRA into a buffer allocated before the loop, so
// allocating it is not measured. For the fan-out, `ReplayBackend` hands the hub a `ReplayStream`
// and keeps a pointer to it, through which the benchmark pushes frames straight into the hub's
// handler.
constexpr int width = 1920;
constexpr int height = 1080;

const std::vector<std::vector<uint8_t>>& jpegFrames()
{
    // Built on the first call and kept for the whole process, so both decoders see the same bytes.
    // Each benchmark calls this before its loop, which keeps drawing and encoding out of the
    // timing.
    static const auto frames = [] {
        std::vector<std::vector<uint8_t>> made;
        for (uint64_t n = 0; n < 8; ++n)
            made.push_back(FakeCameraPattern::encoded(CameraPixelFormat::motionJpeg, width, height, n));
        return made;
    }();
    return frames;
}

void turboJpegToBgra(benchmark::State& state)
{
    const auto& frames = jpegFrames();
    CameraFrameDecoder decoder;
    std::vector<uint8_t> bgra(size_t(width) * height * 4);
    size_t index = 0;
    for (auto _ : state) {
        // Cycles through the eight frames, so the decoder does not get the same picture twice
        // running.
        const auto& jpeg = frames[index++ % frames.size()];
        RawCameraFrame frame;
        frame.pixelFormatCode = CameraPixelFormat::motionJpeg;
        frame.width = width;
        frame.height = height;
        frame.bytes = jpeg;
        if (!decoder.decode(frame, bgra.data(), width * 4))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(bgra.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(turboJpegToBgra)->Unit(benchmark::kMillisecond);

void libavcodecMjpegToBgra(benchmark::State& state)
{
    const auto& frames = jpegFrames();
    // Process-wide; keeps messages milder than errors from being printed inside the timed loop.
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    // Must be set before the codec is opened. With one thread the decoder does not hold frames
    // back, so each packet sent below can be answered by a picture at once.
    context->thread_count = 1;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        state.SkipWithError("no MJPEG decoder");
        return;
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* picture = av_frame_alloc();
    SwsContext* scaler = nullptr;
    std::vector<uint8_t> bgra(size_t(width) * height * 4);
    uint8_t* planes[1] = {bgra.data()};
    const int strides[1] = {width * 4};
    size_t index = 0;
    for (auto _ : state) {
        const auto& jpeg = frames[index++ % frames.size()];
        // The packet only borrows the JPEG bytes; it has no buffer reference of its own, so
        // freeing the packet later leaves the vector's memory alone.
        packet->data = const_cast<uint8_t*>(jpeg.data());
        packet->size = int(jpeg.size());
        if (avcodec_send_packet(context, packet) < 0 || avcodec_receive_frame(context, picture) < 0) {
            state.SkipWithError("decode failed");
            break;
        }
        // The decoded pixel format is known only now, so the first pass creates the scaler and
        // later passes get the same one back while the parameters are unchanged. Source and target
        // sizes match, so point sampling has no picture resizing to do.
        scaler = sws_getCachedContext(scaler, picture->width, picture->height, AVPixelFormat(picture->format),
            width, height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
        sws_scale(scaler, picture->data, picture->linesize, 0, picture->height, planes, strides);
        benchmark::DoNotOptimize(bgra.data());
    }
    state.SetItemsProcessed(state.iterations());
    // A failed decode breaks out of the loop to here, perhaps before any scaler exists; freeing a
    // null one does nothing.
    sws_freeContext(scaler);
    av_frame_free(&picture);
    av_packet_free(&packet);
    avcodec_free_context(&context);
}
BENCHMARK(libavcodecMjpegToBgra)->Unit(benchmark::kMillisecond);

// Replays one prepared frame, so the fan-out figures hold no pattern drawing.
class ReplayStream final : public CameraStream {
public:
    std::expected<void, CaptureError> start(FrameHandler onFrame, EndHandler) override
    {
        m_onFrame = std::move(onFrame);
        return {};
    }
    void stop() override { m_onFrame = nullptr; }
    // Calls the handler on the caller's own thread, so its work falls inside the timed loop. Valid
    // only between `start` and `stop`, while a handler is set.
    void deliver(const RawCameraFrame& frame) { m_onFrame(frame); }

private:
    FrameHandler m_onFrame;
};

class ReplayBackend final : public CameraBackend {
public:
    // Not owned: `open` sets it to the stream it made last, and whoever received that stream
    // decides how long it lives.
    ReplayStream* stream = nullptr;
    std::vector<CameraDeviceDescription> cameras() override { return {}; }
    std::expected<std::unique_ptr<CameraStream>, CaptureError> open(const std::string&) override
    {
        auto made = std::make_unique<ReplayStream>();
        stream = made.get();
        return made;
    }
    std::expected<CameraActiveFormat, CaptureError> configure(
        const std::string&, const FormatRequest&) override
    {
        return std::unexpected(CaptureError::configurationFailed);
    }
};

// One 720p NV12 frame converted once and sent to N sessions; the step from N to N+1 is what an
// extra session costs.
void hubFanOut(benchmark::State& state)
{
    const int w = 1280, h = 720;
    const auto nv12 = FakeCameraPattern::encoded(CameraPixelFormat::nv12VideoRange, w, h, 1);
    RawCameraFrame frame;
    frame.pixelFormatCode = CameraPixelFormat::nv12VideoRange;
    frame.width = w;
    frame.height = h;
    frame.bytes = nv12;
    // Declared before the hub, which refers to it, so it is destroyed after the hub. The
    // attachments come last and therefore go first.
    ReplayBackend backend;
    CameraCaptureHub hub(backend, SystemHostClock::shared());
    std::vector<std::shared_ptr<CameraCaptureHub::FrameChannel>> channels;
    std::vector<CameraCaptureHub::Attachment> attachments;
    for (int i = 0; i < state.range(0); ++i) {
        channels.push_back(std::make_shared<CameraCaptureHub::FrameChannel>(ChannelPolicy::newestOnly));
        // Every session attaches to the same camera name. The loop below needs the backend's
        // stream, so the hub must have opened the camera by the time attaching is done.
        attachments.push_back(std::move(*hub.attach("bench", channels.back())));
    }
    for (auto _ : state) {
        backend.stream->deliver(frame);
        // Empties every channel after each delivery, so no frame waits there when the next one
        // arrives. The receiving is part of the measured cost per session.
        for (auto& channel : channels)
            benchmark::DoNotOptimize(channel->tryReceive());
    }
    state.SetItemsProcessed(state.iterations());
}
// The cost of one more session is the slope between these, for example the time at 8 minus the
// time at 1, divided by 7.
BENCHMARK(hubFanOut)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
