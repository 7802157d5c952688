// A 1080p effect chain of Gaussian blur then colour adjustment, applied as a playback applies it (one
// command buffer, committed and waited for), with output textures from a pool (and, on all cores, with a
// new texture per effect and frame); beside FFmpeg's gblur then eq on the same frame, with the process
// held to one core and then free on all, FFmpeg given as many threads. FFmpeg works in YUV 4:4:4, every
// pixel as ours but three bytes of it to our four (eq takes no RGB; gblur blurs its three planes, ours
// all four channels, or three where the picture is opaque). FFmpeg's threads and the one that feeds
// ours run at the priority our picture threads ask for, so that neither side starts ahead on a busy core.
// Each of our frames is followed by one of FFmpeg's, so that both meet the same machine; "/busy:1"
// runs a busy loop on every core meanwhile (CpuBurners), the process still held to its cores.
// Counters: frames per second; "x_ffmpeg" is FFmpeg's time on the same cores in the same run divided by
// ours (above 1 is faster), "ffmpeg_ms" FFmpeg's mean time per frame there.
#include "CpuBurners.h"
#include "Effects/BlurEffect.h"
#include "Effects/ColorAdjustmentEffect.h"
#include "Effects/EffectChain.h"
#include "FfmpegFilterPeer.h"
#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/EffectTexturePool.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Runtime/RealTimeThreadPriority.h"
#include "RunBenchmarks.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <chrono>
#include <functional>
#include <memory>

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

// A busy loop on every core of `cores` (the set the process had before it was held to fewer), or none.
std::unique_ptr<bench::CpuBurners> busyLoops(bool on, const cpu_set_t& cores)
{
    if (!on)
        return nullptr;
    // The loops take the affinity of the thread that starts them.
    cpu_set_t held;
    sched_getaffinity(0, sizeof(held), &held);
    sched_setaffinity(0, sizeof(cores), &cores);
    auto loops = std::make_unique<bench::CpuBurners>(true);
    sched_setaffinity(0, sizeof(held), &held);
    return loops;
}

double secondsOf(const std::function<void()>& body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ours(benchmark::State& state, bool pooled, int cores, bool busy)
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
    cpu_set_t every;
    sched_getaffinity(0, sizeof(every), &every);
    const bench::CoreLimit limit(cores);
    bench::FfmpegFilterPeer peer(*frame(), peerFormat, chainFilters, cores);
    const auto oursOnce = [&] {
        auto buffer = queue->makeCommandBuffer();
        benchmark::DoNotOptimize(chain->apply(frame(), *buffer, *device, pooled ? &pool : nullptr));
        (void)buffer->commit();
        buffer->waitUntilCompleted();
    };
    // Both sides' first frames make their buffers.
    oursOnce();
    peer.runFrame();
    const auto loops = busyLoops(busy, every);
    double oursSeconds = 0;
    double peerSeconds = 0;
    for (auto _ : state) {
        const double seconds = secondsOf(oursOnce);
        state.SetIterationTime(seconds);
        oursSeconds += seconds;
        peerSeconds += secondsOf([&] { peer.runFrame(); });
    }
    const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fps"] = frames / oursSeconds;
    state.counters["x_ffmpeg"] = peerSeconds / oursSeconds;
    state.counters["ffmpeg_ms"] = peerSeconds / frames * 1000;
}

void BM_BlurThenColorAdjustment_Ours_Pooled_OneCore(benchmark::State& state)
{
    ours(state, true, 1, state.range(0) != 0);
}
void BM_BlurThenColorAdjustment_Ours_Pooled_AllCores(benchmark::State& state)
{
    ours(state, true, 0, state.range(0) != 0);
}
void BM_BlurThenColorAdjustment_Ours_NewTextures_AllCores(benchmark::State& state)
{
    ours(state, false, 0, false);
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

BENCHMARK(BM_BlurThenColorAdjustment_Ours_Pooled_OneCore)
    ->ArgName("busy")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_GblurThenEq_Ffmpeg_OneCore)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BlurThenColorAdjustment_Ours_Pooled_AllCores)
    ->ArgName("busy")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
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
