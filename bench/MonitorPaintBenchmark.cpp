// 1080p BGRA frame scaled for a 960x540 monitor: our letterboxed draw (libyuv's box filter halving, in our
// own vector loop, in bands of rows, into a drawable of the monitor's size) on one core, two cores and all
// cores, libyuv ARGBScale with the box filter on one core, QImage::scaled with smooth filtering, and
// swscale with its area and fast bilinear filters. Counters: seconds per output pixel ("s/px"); for ours
// also its time over libyuv's on one core ("x_libyuv1") and the memory floor, a memcpy of the source frame
// on as many threads ("floor", "x_floor").
#include "FrameTiming.h"
#include "MemoryFloor.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Gfx/WorkerPool.h"
#include "Video/LetterboxDraw.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <optional>
#include <random>

#include <libyuv/scale_argb.h>

extern "C" {
#include <libswscale/swscale.h>
}

using namespace tessaroy;

namespace {

constexpr int sourceWidth = 1920;
constexpr int sourceHeight = 1080;
constexpr int monitorWidth = 960;
constexpr int monitorHeight = 540;
constexpr double monitorPixels = double(monitorWidth) * monitorHeight;
constexpr std::size_t sourceBytes = std::size_t(sourceWidth) * sourceHeight * 4;

const QImage& sourceImage()
{
    static const QImage image = [] {
        QImage made(sourceWidth, sourceHeight, QImage::Format_ARGB32_Premultiplied);
        std::mt19937 random(5);
        for (int y = 0; y < sourceHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(made.scanLine(y));
            for (int x = 0; x < sourceWidth; ++x)
                row[x] = 0xff000000u | (random() & 0xffffffu);
        }
        return made;
    }();
    return image;
}

platform::SharedTexture texture(int width, int height)
{
    return platform::Texture::make(
        {width, height, platform::PixelFormat::bgra8Unorm,
            platform::TextureUsage::shaderRead | platform::TextureUsage::shaderWrite, "bench"})
        .value();
}

void report(benchmark::State& state)
{
    state.counters["s/px"] = benchmark::Counter(double(state.iterations()) * monitorPixels,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void scaleWithLibyuv(const platform::Texture& source, platform::Texture& target)
{
    libyuv::ARGBScale(source.bytes(), int(source.bytesPerRow()), source.width(), source.height(),
        target.mutableBytes(), int(target.bytesPerRow()), target.width(), target.height(),
        libyuv::kFilterBox);
}

// Measured right after ours, so both see the machine alike.
double libyuvOneCoreSeconds()
{
    auto source = platform::Texture::fromImage(sourceImage()).value();
    auto target = texture(monitorWidth, monitorHeight);
    scaleWithLibyuv(*source, *target);
    return bench::medianSeconds([&] { scaleWithLibyuv(*source, *target); }, 31);
}

// threads: 1 on the calling thread only, 2 with one worker of a private pool, 0 on the shared pool.
void BM_LetterboxDraw(benchmark::State& state, int threads)
{
    auto source = platform::Texture::fromImage(sourceImage()).value();
    auto drawable = texture(monitorWidth, monitorHeight);
    const QRect box(0, 0, monitorWidth, monitorHeight);
    std::optional<platform::WorkerPool> pool;
    if (threads > 0)
        pool.emplace(threads - 1);
    const double perFrame = bench::secondsPerFrame(state, [&] {
        auto drawn = video::drawLetterboxed(source.get(), *drawable, box, pool ? &*pool : nullptr);
        benchmark::DoNotOptimize(drawn);
        benchmark::DoNotOptimize(drawable->bytes());
    });
    report(state);
    state.counters["x_libyuv1"] = perFrame / libyuvOneCoreSeconds();
    bench::reportFloor(state, perFrame, bench::memoryFloorSeconds(sourceBytes, 1, threads));
}

void BM_LibyuvOneCore(benchmark::State& state)
{
    auto source = platform::Texture::fromImage(sourceImage()).value();
    auto target = texture(monitorWidth, monitorHeight);
    for (auto _ : state) {
        scaleWithLibyuv(*source, *target);
        benchmark::DoNotOptimize(target->bytes());
    }
    report(state);
}

void BM_QImageScaledSmooth(benchmark::State& state)
{
    const QImage& source = sourceImage();
    for (auto _ : state) {
        QImage scaled
            = source.scaled(monitorWidth, monitorHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
    report(state);
}

// Argument: the swscale filter flag.
void BM_Swscale(benchmark::State& state)
{
    const QImage& source = sourceImage();
    QImage target(monitorWidth, monitorHeight, QImage::Format_ARGB32_Premultiplied);
    SwsContext* context = sws_getContext(sourceWidth, sourceHeight, AV_PIX_FMT_BGRA, monitorWidth,
        monitorHeight, AV_PIX_FMT_BGRA, int(state.range(0)), nullptr, nullptr, nullptr);
    const std::uint8_t* sourcePlanes[1] = {source.constBits()};
    const int sourceStrides[1] = {int(source.bytesPerLine())};
    std::uint8_t* targetPlanes[1] = {target.bits()};
    const int targetStrides[1] = {int(target.bytesPerLine())};
    for (auto _ : state) {
        sws_scale(context, sourcePlanes, sourceStrides, 0, sourceHeight, targetPlanes, targetStrides);
        benchmark::DoNotOptimize(target.constBits());
    }
    sws_freeContext(context);
    report(state);
}

} // namespace

BENCHMARK_CAPTURE(BM_LetterboxDraw, OneCore, 1)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_LetterboxDraw, TwoCores, 2)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_LetterboxDraw, AllCores, 0)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_LibyuvOneCore)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_QImageScaledSmooth)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Swscale)
    ->ArgName("flags")
    ->Arg(SWS_AREA)
    ->Arg(SWS_FAST_BILINEAR)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

BENCHMARK_MAIN();
