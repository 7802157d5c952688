// A 1080p effect chain of Gaussian blur then colour adjustment, applied as a playback applies it (one
// command buffer, committed and waited for), with output textures from a pool and with a new texture per
// effect and frame; beside FFmpeg's gblur then eq on the same frame in YUV 4:2:0 (1.5 bytes a pixel to
// our 4), on one thread and on all. Counters: frames per second; "x_ffmpeg1" is FFmpeg's one-thread
// time divided by ours (above 1 is faster).
#include "Effects/BlurEffect.h"
#include "Effects/ColorAdjustmentEffect.h"
#include "Effects/EffectChain.h"
#include "FfmpegFilterPeer.h"
#include "FrameTiming.h"
#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/EffectTexturePool.h"
#include "Platform/Gfx/Texture.h"

#include <benchmark/benchmark.h>

#include <functional>

using namespace tessaroy;

namespace {

constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;
const char* const chainFilters = "gblur=sigma=5,eq=brightness=0.1:contrast=1.2:saturation=1.1:gamma=0.9";

// Diagonal colour ramps: smooth areas and edges for the blur, every channel for the colour stage.
const platform::SharedTexture& frame()
{
    static const platform::SharedTexture texture = [] {
        auto made = platform::Texture::make(
            {frameWidth, frameHeight, platform::PixelFormat::bgra8Unorm, platform::TextureUsage::shaderRead,
                {}}).value();
        for (int y = 0; y < frameHeight; ++y) {
            std::uint8_t* row = made->mutableRow(y);
            for (int x = 0; x < frameWidth; ++x) {
                row[x * 4 + 0] = std::uint8_t(x + y);
                row[x * 4 + 1] = std::uint8_t(x / 4 * 4);
                row[x * 4 + 2] = std::uint8_t(y * 3);
                row[x * 4 + 3] = 255;
            }
        }
        return made;
    }();
    return texture;
}

double ffmpegOneThreadSeconds()
{
    static const double seconds = [] {
        bench::FfmpegFilterPeer peer(*frame(), AV_PIX_FMT_YUV420P, chainFilters, 1);
        peer.runFrame();
        return bench::medianSeconds([&] { peer.runFrame(); }, 9);
    }();
    return seconds;
}

void measure(benchmark::State& state, const std::function<void()>& body)
{
    const double peerSeconds = ffmpegOneThreadSeconds();
    const double perFrame = bench::secondsPerFrame(state, body);
    state.counters["fps"] = 1 / perFrame;
    state.counters["x_ffmpeg1"] = peerSeconds / perFrame;
}

void ours(benchmark::State& state, bool pooled)
{
    auto device = platform::Device::systemDefault();
    auto queue = device->makeCommandQueue();
    platform::EffectTexturePool pool(device);
    auto chain = effects::EffectChain::make(QStringLiteral("Benchmark"));
    auto blur = effects::makeEffect<effects::BlurEffect>();
    blur->setParameterValue(QStringLiteral("radius"), 5);
    auto colour = effects::makeEffect<effects::ColorAdjustmentEffect>();
    colour->setParameterValue(QStringLiteral("brightness"), 0.1f);
    colour->setParameterValue(QStringLiteral("contrast"), 1.2f);
    colour->setParameterValue(QStringLiteral("saturation"), 1.1f);
    colour->setParameterValue(QStringLiteral("gamma"), 0.9f);
    chain->addEffect(blur);
    chain->addEffect(colour);
    measure(state, [&] {
        auto buffer = queue->makeCommandBuffer();
        benchmark::DoNotOptimize(chain->apply(frame(), *buffer, *device, pooled ? &pool : nullptr));
        (void)buffer->commit();
        buffer->waitUntilCompleted();
    });
}

void BM_BlurThenColorAdjustment_Ours_Pooled(benchmark::State& state)
{
    ours(state, true);
}
void BM_BlurThenColorAdjustment_Ours_NewTextures(benchmark::State& state)
{
    ours(state, false);
}

void peer(benchmark::State& state, int threads)
{
    bench::FfmpegFilterPeer graph(*frame(), AV_PIX_FMT_YUV420P, chainFilters, threads);
    measure(state, [&] { graph.runFrame(); });
}
void BM_GblurThenEq_Ffmpeg_OneThread(benchmark::State& state)
{
    peer(state, 1);
}
void BM_GblurThenEq_Ffmpeg_AllThreads(benchmark::State& state)
{
    peer(state, 0);
}

} // namespace

BENCHMARK(BM_BlurThenColorAdjustment_Ours_Pooled)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BlurThenColorAdjustment_Ours_NewTextures)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_GblurThenEq_Ffmpeg_OneThread)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_GblurThenEq_Ffmpeg_AllThreads)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
