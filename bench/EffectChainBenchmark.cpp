// A 1080p effect chain of Gaussian blur then colour adjustment, applied as a playback applies it (one
// command buffer, committed and waited for), with output textures from a pool (and, on all cores, with a
// new texture per effect and frame); beside FFmpeg's gblur then eq on the same frame, with the process
// held to one core and then free on all, FFmpeg given as many threads. FFmpeg works in YUV 4:4:4, every
// pixel as ours but three bytes of it to our four (eq takes no RGB). FFmpeg's threads and the one that feeds
// ours run at the priority our picture threads ask for, so that neither side starts ahead on a busy core.
// Counters: frames per second; "x_ffmpeg" is FFmpeg's time on the same cores divided by ours (above 1 is
// faster).
#include "Effects/BlurEffect.h"
#include "Effects/ColorAdjustmentEffect.h"
#include "Effects/EffectChain.h"
#include "FfmpegFilterPeer.h"
#include "FrameTiming.h"
#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/EffectTexturePool.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Runtime/RealTimeThreadPriority.h"
#include "RunBenchmarks.h"

#include <benchmark/benchmark.h>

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

constexpr AVPixelFormat peerFormat = AV_PIX_FMT_YUV444P;

void ours(benchmark::State& state, bool pooled, int cores)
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
    const double peerSeconds = bench::peerSecondsPerFrame(*frame(), peerFormat, chainFilters, cores);
    const bench::CoreLimit limit(cores);
    bench::measureFrames(
        state, peerSeconds,
        [&] {
            auto buffer = queue->makeCommandBuffer();
            benchmark::DoNotOptimize(chain->apply(frame(), *buffer, *device, pooled ? &pool : nullptr));
            (void)buffer->commit();
            buffer->waitUntilCompleted();
        },
        "x_ffmpeg");
}

void BM_BlurThenColorAdjustment_Ours_Pooled_OneCore(benchmark::State& state)
{
    ours(state, true, 1);
}
void BM_BlurThenColorAdjustment_Ours_Pooled_AllCores(benchmark::State& state)
{
    ours(state, true, 0);
}
void BM_BlurThenColorAdjustment_Ours_NewTextures_AllCores(benchmark::State& state)
{
    ours(state, false, 0);
}

void BM_GblurThenEq_Ffmpeg_OneCore(benchmark::State& state)
{
    bench::measurePeer(state, *frame(), peerFormat, chainFilters, 1);
}
void BM_GblurThenEq_Ffmpeg_AllCores(benchmark::State& state)
{
    bench::measurePeer(state, *frame(), peerFormat, chainFilters, 0);
}

} // namespace

BENCHMARK(BM_BlurThenColorAdjustment_Ours_Pooled_OneCore)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_GblurThenEq_Ffmpeg_OneCore)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BlurThenColorAdjustment_Ours_Pooled_AllCores)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BlurThenColorAdjustment_Ours_NewTextures_AllCores)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_GblurThenEq_Ffmpeg_AllCores)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv)
{
    // Before the peer's graphs and our queues start their threads, which inherit it.
    platform::raiseRealTimeThreadPriority();
    return bench::runBenchmarks(argc, argv);
}
