// The program picture at 1080p: a bus frame and four layers (two cameras scaled into boxes, a green
// screen scaled and keyed, a title) drawn into one frame, by our compositor on one core, two cores and
// all cores, beside FFmpeg's filter graph doing the same work on the same frames: scale + overlay for the
// cameras, scale + colorkey + overlay for the green screen, overlay of the rendered title. FFmpeg keys
// with its simple colour distance, ours with the full keyer (spill, clip, feather). Every frame is
// scaled and keyed afresh on both sides (ours reuses nothing between frames here). Counters: frames
// per second, the speed-up over FFmpeg on one thread ("x_ffmpeg1"), and the memory floor: five memcpys of a
// frame on as many threads ("floor", "x_floor").
#include "FfmpegFilterPeer.h"
#include "MemoryFloor.h"
#include "RunBenchmarks.h"

#include "Platform/Gfx/Texture.h"
#include "Platform/Gfx/WorkerPool.h"
#include "Production/LayerCompositor.h"
#include "Production/TitleRenderer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <random>

using namespace tessaroy;
using production::CompositedLayer;
using production::LayerCompositor;
using production::LayerPicture;

namespace {

constexpr int width = 1920;
constexpr int height = 1080;
constexpr std::size_t frameBytes = std::size_t(width) * height * 4;
// The bus and the three camera frames read, the canvas written.
constexpr int touchedFrames = 5;

platform::SharedTexture pattern(int seed, bool greenScreen)
{
    auto texture = platform::Texture::make(
        {width, height, platform::PixelFormat::bgra8Unorm,
            platform::TextureUsage::shaderRead | platform::TextureUsage::shaderWrite,
            {}}).value();
    std::mt19937 random {std::uint32_t(seed)};
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = texture->mutableRow(y);
        for (int x = 0; x < width; ++x) {
            const double dx = (x - width / 2.0) / 400.0;
            const double dy = (y - height / 2.0) / 450.0;
            const bool subject = dx * dx + dy * dy < 1;
            const int noise = int(random() % 9) - 4;
            const int b = greenScreen && !subject ? 40 : (x * 255 / width + seed * 40) % 256;
            const int g = greenScreen && !subject ? 200 : (y * 255 / height) % 256;
            const int r = greenScreen && !subject ? 50 : 128;
            row[4 * x] = std::uint8_t(std::clamp(b + noise, 0, 255));
            row[4 * x + 1] = std::uint8_t(std::clamp(g + noise, 0, 255));
            row[4 * x + 2] = std::uint8_t(std::clamp(r + noise, 0, 255));
            row[4 * x + 3] = 255;
        }
    }
    return texture;
}

struct Frames {
    platform::SharedTexture bus = pattern(0, false);
    platform::SharedTexture cameraA = pattern(1, false);
    platform::SharedTexture cameraB = pattern(2, false);
    platform::SharedTexture greenScreen = pattern(3, true);
    production::TitleOverlay title = [] {
        production::TitleOverlay made;
        made.text = QStringLiteral("Tessaroy Live — Program Title");
        made.fontSize = 96;
        return made;
    }();
    // The title box: the full width, the bottom fifth.
    static constexpr int titleHeight = 216;
    platform::SharedTexture titlePicture = production::TitleRenderer::renderTitle(title, width, titleHeight);
};

Frames& frames()
{
    static Frames made;
    return made;
}

std::vector<LayerPicture> layers()
{
    Frames& f = frames();
    const auto layer = [](CompositedLayer::Point centre, CompositedLayer::Size size) {
        CompositedLayer made;
        made.centerNorm = centre;
        made.sizeNorm = size;
        return made;
    };
    std::vector<LayerPicture> list;
    list.push_back({layer({0.125, 0.125}, {0.25, 0.25}), f.cameraA, 0, std::nullopt});
    list.push_back({layer({0.875, 0.125}, {0.25, 0.25}), f.cameraB, 0, std::nullopt});
    LayerPicture keyed {layer({0.5, 0.45}, {1.0 / 3, 1.0 / 3}), f.greenScreen, 0, std::nullopt};
    keyed.layer.chromaKey.enabled = true;
    list.push_back(keyed);
    CompositedLayer title = layer({0.5, 0.9}, {1.0, 0.2});
    title.source = production::LayerSource::title(f.title);
    list.push_back({title, nullptr, 0, std::nullopt});
    return list;
}

// bus, camera A, camera B, green screen, title: the same layers as ours.
std::string graph()
{
    return "[in0]format=bgra[bus];"
           "[in1]scale=480:270:flags=bilinear[a];[in2]scale=480:270:flags=bilinear[b];"
           "[in3]scale=640:360:flags=bilinear,colorkey=0x32C828:0.3:0.1[k];"
           "[bus][a]overlay=0:0:format=rgb[o1];[o1][b]overlay=1440:0:format=rgb[o2];"
           "[o2][k]overlay=640:306:format=rgb[o3];[o3][in4]overlay=0:864:format=rgb[out]";
}

// A graph of several BGRA sources into one sink, each source fed the same frame every run.
class FfmpegCompositePeer {
public:
    FfmpegCompositePeer(const std::vector<const platform::Texture*>& inputs, int threads)
    {
        graph_ = avfilter_graph_alloc();
        graph_->nb_threads = threads;
        AVFilterInOut* outputs = nullptr;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const platform::Texture& texture = *inputs[i];
            AVFrame* frame = av_frame_alloc();
            frame->width = texture.width();
            frame->height = texture.height();
            frame->format = AV_PIX_FMT_BGRA;
            if (av_frame_get_buffer(frame, 0) < 0)
                throw std::runtime_error("frame");
            for (int y = 0; y < texture.height(); ++y)
                std::memcpy(frame->data[0] + std::size_t(frame->linesize[0]) * y, texture.row(y),
                    std::size_t(texture.width()) * 4);
            frames_.push_back(frame);
            const std::string args = "video_size=" + std::to_string(texture.width()) + "x"
                + std::to_string(texture.height()) + ":pix_fmt=" + std::to_string(int(AV_PIX_FMT_BGRA))
                + ":time_base=1/30:pixel_aspect=1/1";
            AVFilterContext* source = nullptr;
            const std::string name = "in" + std::to_string(i);
            if (avfilter_graph_create_filter(
                    &source, avfilter_get_by_name("buffer"), name.c_str(), args.c_str(), nullptr, graph_)
                < 0)
                throw std::runtime_error("source");
            sources_.push_back(source);
            AVFilterInOut* output = avfilter_inout_alloc();
            output->name = av_strdup(name.c_str());
            output->filter_ctx = source;
            output->next = outputs;
            outputs = output;
        }
        if (avfilter_graph_create_filter(
                &sink_, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph_)
            < 0)
            throw std::runtime_error("sink");
        AVFilterInOut* input = avfilter_inout_alloc();
        input->name = av_strdup("out");
        input->filter_ctx = sink_;
        if (avfilter_graph_parse_ptr(graph_, graph().c_str(), &input, &outputs, nullptr) < 0
            || avfilter_graph_config(graph_, nullptr) < 0)
            throw std::runtime_error("graph");
        avfilter_inout_free(&input);
        avfilter_inout_free(&outputs);
        output_ = av_frame_alloc();
    }
    ~FfmpegCompositePeer()
    {
        av_frame_free(&output_);
        for (AVFrame*& frame : frames_)
            av_frame_free(&frame);
        avfilter_graph_free(&graph_);
    }
    FfmpegCompositePeer(const FfmpegCompositePeer&) = delete;
    FfmpegCompositePeer& operator=(const FfmpegCompositePeer&) = delete;

    void runFrame()
    {
        for (std::size_t i = 0; i < sources_.size(); ++i) {
            frames_[i]->pts = pts_;
            if (av_buffersrc_add_frame_flags(sources_[i], frames_[i], AV_BUFFERSRC_FLAG_KEEP_REF) < 0)
                throw std::runtime_error("feed");
        }
        ++pts_;
        if (av_buffersink_get_frame(sink_, output_) < 0)
            throw std::runtime_error("filter run");
        av_frame_unref(output_);
    }

private:
    AVFilterGraph* graph_ = nullptr;
    std::vector<AVFrame*> frames_;
    std::vector<AVFilterContext*> sources_;
    AVFilterContext* sink_ = nullptr;
    AVFrame* output_ = nullptr;
    std::int64_t pts_ = 0;
};

FfmpegCompositePeer makePeer(int threads)
{
    Frames& f = frames();
    return FfmpegCompositePeer(
        {f.bus.get(), f.cameraA.get(), f.cameraB.get(), f.greenScreen.get(), f.titlePicture.get()}, threads);
}

double ffmpegSeconds()
{
    static const double seconds = [] {
        FfmpegCompositePeer peer = makePeer(1);
        peer.runFrame();
        return bench::medianSeconds([&] { peer.runFrame(); }, 7);
    }();
    return seconds;
}

// threads: 1 on the calling thread only, 2 with one worker of a private pool, 0 on the shared pool.
void ours(benchmark::State& state, int threads)
{
    platform::WorkerPool pair(1);
    const LayerCompositor::RowRunner rows = threads == 1 ? LayerCompositor::oneCore()
        : threads == 0                                   ? LayerCompositor::allCores()
                       : [&](int rowCount, const std::function<void(int, int)>& body) {
                             pair.parallelFor(rowCount, 8, body);
                         };
    LayerCompositor compositor(rows);
    auto canvas = platform::Texture::make(
        {width, height, platform::PixelFormat::bgra8Unorm,
            platform::TextureUsage::shaderRead | platform::TextureUsage::shaderWrite,
            {}}).value();
    const std::vector<LayerPicture> list = layers();
    const double perFrame = bench::measureFrames(state, ffmpegSeconds(),
        [&] { benchmark::DoNotOptimize(compositor.compose(frames().bus.get(), list, *canvas)); });
    bench::reportFloor(state, perFrame, bench::memoryFloorSeconds(frameBytes, touchedFrames, threads));
}

void BM_ProgramComposite_Ours_OneThread(benchmark::State& state)
{
    ours(state, 1);
}
void BM_ProgramComposite_Ours_TwoCores(benchmark::State& state)
{
    ours(state, 2);
}
void BM_ProgramComposite_Ours_AllCores(benchmark::State& state)
{
    ours(state, 0);
}
void BM_ProgramComposite_Ffmpeg_OneThread(benchmark::State& state)
{
    FfmpegCompositePeer peer = makePeer(1);
    bench::measureFrames(state, ffmpegSeconds(), [&] { peer.runFrame(); });
}
void BM_ProgramComposite_Ffmpeg_AllThreads(benchmark::State& state)
{
    FfmpegCompositePeer peer = makePeer(0);
    bench::measureFrames(state, ffmpegSeconds(), [&] { peer.runFrame(); });
}

} // namespace

BENCHMARK(BM_ProgramComposite_Ours_OneThread)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ProgramComposite_Ours_TwoCores)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ProgramComposite_Ours_AllCores)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ProgramComposite_Ffmpeg_OneThread)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ProgramComposite_Ffmpeg_AllThreads)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
