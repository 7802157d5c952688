// The blur and colour effects on a 1080p frame, each applied through a command buffer and waited for, on
// all cores (OpenCV and our row pool), beside FFmpeg's nearest filters on the same frame: gblur for the
// Gaussian blur (planar RGBA) and eq for the colour adjustment (YUV 4:2:0), on one thread and on all.
// Counters: frames per second; "x_ffmpeg1" is FFmpeg's one-thread time divided by ours.
#include "Effects/BlackWhiteEffect.h"
#include "Effects/BlurEffect.h"
#include "Effects/ColorAdjustmentEffect.h"
#include "Effects/VintageEffect.h"
#include "FfmpegFilterPeer.h"
#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <random>

using namespace tessaroy;
using namespace tessaroy::effects;

namespace {

constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;
const char* const blurFilter = "gblur=sigma=5";
const char* const colorFilter = "eq=brightness=0.1:contrast=1.2:saturation=1.1:gamma=0.9";

platform::SharedTexture frame()
{
    static const platform::SharedTexture texture = [] {
        auto made = platform::Texture::make(
            {frameWidth, frameHeight, platform::PixelFormat::bgra8Unorm, platform::TextureUsage::shaderRead,
                {}}).value();
        std::mt19937 random(5);
        for (int y = 0; y < frameHeight; ++y) {
            std::uint8_t* row = made->mutableRow(y);
            for (int x = 0; x < frameWidth * 4; ++x)
                row[x] = (x % 4 == 3) ? 255 : std::uint8_t((x / 4 + y) % 256 ^ (random() & 15));
        }
        return made;
    }();
    return texture;
}

double ffmpegOneThreadSeconds(const char* filter, AVPixelFormat format)
{
    static std::map<std::string, double> seconds;
    auto found = seconds.find(filter);
    if (found == seconds.end()) {
        bench::FfmpegFilterPeer peer(*frame(), format, filter, 1);
        peer.runFrame();
        found = seconds.emplace(filter, bench::medianSeconds([&] { peer.runFrame(); }, 9)).first;
    }
    return found->second;
}

void ours(benchmark::State& state, const VideoEffect& effect, double peerSeconds)
{
    auto device = platform::Device::systemDefault();
    auto queue = device->makeCommandQueue();
    const platform::SharedTexture input = frame();
    auto output = platform::Texture::make(
        {frameWidth, frameHeight, platform::PixelFormat::bgra8Unorm, platform::TextureUsage::shaderWrite,
            {}}).value();
    bench::measureFrames(state, peerSeconds, [&] {
        auto buffer = queue->makeCommandBuffer();
        benchmark::DoNotOptimize(effect.apply(input, output, *buffer, *device));
        (void)buffer->commit();
        buffer->waitUntilCompleted();
    });
}

void BM_GaussianBlurRadius5_Ours(benchmark::State& state)
{
    BlurEffect effect;
    ours(state, effect, ffmpegOneThreadSeconds(blurFilter, AV_PIX_FMT_GBRAP));
}

void BM_ColorAdjustment_Ours(benchmark::State& state)
{
    ColorAdjustmentEffect effect;
    effect.setParameterValue("brightness", 0.1f);
    effect.setParameterValue("contrast", 1.2f);
    effect.setParameterValue("saturation", 1.1f);
    effect.setParameterValue("gamma", 0.9f);
    ours(state, effect, ffmpegOneThreadSeconds(colorFilter, AV_PIX_FMT_YUV420P));
}

void BM_BlackWhite_Ours(benchmark::State& state)
{
    BlackWhiteEffect effect;
    ours(state, effect, ffmpegOneThreadSeconds(colorFilter, AV_PIX_FMT_YUV420P));
}

void BM_VintageFilm_Ours(benchmark::State& state)
{
    VintageEffect effect;
    ours(state, effect, ffmpegOneThreadSeconds(colorFilter, AV_PIX_FMT_YUV420P));
}

void peer(benchmark::State& state, const char* filter, AVPixelFormat format, int threads)
{
    bench::FfmpegFilterPeer graph(*frame(), format, filter, threads);
    bench::measureFrames(state, ffmpegOneThreadSeconds(filter, format), [&] { graph.runFrame(); });
}

void BM_GaussianBlurSigma5_Ffmpeg_OneThread(benchmark::State& state)
{
    peer(state, blurFilter, AV_PIX_FMT_GBRAP, 1);
}
void BM_GaussianBlurSigma5_Ffmpeg_AllThreads(benchmark::State& state)
{
    peer(state, blurFilter, AV_PIX_FMT_GBRAP, 0);
}
void BM_ColorEq_Ffmpeg_OneThread(benchmark::State& state)
{
    peer(state, colorFilter, AV_PIX_FMT_YUV420P, 1);
}
void BM_ColorEq_Ffmpeg_AllThreads(benchmark::State& state)
{
    peer(state, colorFilter, AV_PIX_FMT_YUV420P, 0);
}

} // namespace

BENCHMARK(BM_GaussianBlurRadius5_Ours)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_GaussianBlurSigma5_Ffmpeg_OneThread)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_GaussianBlurSigma5_Ffmpeg_AllThreads)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ColorAdjustment_Ours)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BlackWhite_Ours)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_VintageFilm_Ours)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ColorEq_Ffmpeg_OneThread)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ColorEq_Ffmpeg_AllThreads)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
