// Chroma key of a 1080p frame (a green screen with a subject): our "chromaKeyKernel" on one thread, on two
// cores and on all cores, with and without a background, and its portable rows on one thread, against
// FFmpeg's chromakey filter on one thread on the same frame (converted once to YUVA 4:4:4). Counters: frames
// per second, the speed-up over FFmpeg ("x_ffmpeg1", FFmpeg's time per frame divided by ours), and for ours
// the memory floor, a memcpy of the frame on as many threads ("floor", "x_floor").
#include "Effects/ChromaKeyEffect.h"
#include "Effects/ChromaKeyKernel.h"
#include "FfmpegFilterPeer.h"
#include "MemoryFloor.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Gfx/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace tessaroy;
using namespace tessaroy::effects;

namespace {

constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;

platform::SharedTexture makeFrame(bool subject)
{
    auto texture = platform::Texture::make(
        {frameWidth, frameHeight, platform::PixelFormat::bgra8Unorm, platform::TextureUsage::shaderRead,
            {}}).value();
    std::mt19937 random(7);
    for (int y = 0; y < frameHeight; ++y) {
        std::uint8_t* row = texture->mutableRow(y);
        for (int x = 0; x < frameWidth; ++x) {
            const double dx = (x - frameWidth / 2.0) / 400.0;
            const double dy = (y - frameHeight / 2.0) / 450.0;
            const bool inside = subject && dx * dx + dy * dy < 1;
            const int noise = int(random() % 9) - 4;
            const int b = inside ? 150 : 40, g = inside ? 170 : 200, r = inside ? 220 : 50;
            row[4 * x] = std::uint8_t(b + noise);
            row[4 * x + 1] = std::uint8_t(g + noise);
            row[4 * x + 2] = std::uint8_t(r + noise);
            row[4 * x + 3] = 255;
        }
    }
    return texture;
}

struct Setup {
    platform::SharedTexture input = makeFrame(true);
    platform::SharedTexture background = makeFrame(false);
    platform::SharedTexture output = platform::Texture::make(
        {frameWidth, frameHeight, platform::PixelFormat::bgra8Unorm, platform::TextureUsage::shaderWrite,
            {}}).value();
};

Setup& setup()
{
    static Setup s;
    return s;
}

double ffmpegSeconds()
{
    static const double seconds = [] {
        bench::FfmpegFilterPeer peer(
            *setup().input, AV_PIX_FMT_YUVA444P, "chromakey=color=0x00FF00:similarity=0.45:blend=0.22", 1);
        peer.runFrame();
        return bench::medianSeconds([&] { peer.runFrame(); }, 7);
    }();
    return seconds;
}

// threads: 1 on the calling thread only, 2 with one worker of a private pool, 0 on the shared pool.
void ours(benchmark::State& state, int threads, bool withBackground,
    ChromaKeyKernel::Path path = ChromaKeyKernel::Path::automatic)
{
    Setup& s = setup();
    ChromaKeyEffect effect;
    if (withBackground)
        (void)effect.setBackgroundImage(s.background->toImage().copy());
    ChromaKeyUniforms uniforms = ChromaKeyEffect::uniformsFor(*effect.renderState(), frameWidth, frameHeight);
    platform::KernelArguments arguments;
    arguments.setTexture(s.input, 0);
    arguments.setTexture(s.output, 1);
    const auto attachment = effect.renderState()->attachmentAs<ChromaKeyEffect::RenderAttachment>();
    arguments.setTexture(attachment ? attachment->background : nullptr, 2);
    arguments.setBytes(uniforms);
    platform::WorkerPool pair(1);
    const ChromaKeyKernel::RowRunner rows = [&](int height, const std::function<void(int, int)>& body) {
        if (threads == 1)
            body(0, height);
        else if (threads == 2)
            pair.parallelFor(height, 8, body);
        else
            platform::parallelRows(height, body, 8);
    };
    const double perFrame = bench::measureFrames(state, ffmpegSeconds(),
        [&] { benchmark::DoNotOptimize(ChromaKeyKernel::run(arguments, rows, path)); });
    bench::reportFloor(
        state, perFrame, bench::memoryFloorSeconds(std::size_t(frameWidth) * frameHeight * 4, 1, threads));
}

void BM_ChromaKey_Ours_OneThread(benchmark::State& state)
{
    ours(state, 1, false);
}
void BM_ChromaKey_Ours_TwoCores(benchmark::State& state)
{
    ours(state, 2, false);
}
void BM_ChromaKey_Ours_AllCores(benchmark::State& state)
{
    ours(state, 0, false);
}
void BM_ChromaKey_OursPortable_OneThread(benchmark::State& state)
{
    ours(state, 1, false, ChromaKeyKernel::Path::portable);
}
void BM_ChromaKey_OursWithBackground_OneThread(benchmark::State& state)
{
    ours(state, 1, true);
}
void BM_ChromaKey_OursWithBackground_TwoCores(benchmark::State& state)
{
    ours(state, 2, true);
}

void BM_ChromaKey_Ffmpeg_OneThread(benchmark::State& state)
{
    bench::FfmpegFilterPeer peer(
        *setup().input, AV_PIX_FMT_YUVA444P, "chromakey=color=0x00FF00:similarity=0.45:blend=0.22", 1);
    bench::measureFrames(state, ffmpegSeconds(), [&] { peer.runFrame(); });
}

} // namespace

BENCHMARK(BM_ChromaKey_Ours_OneThread)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ChromaKey_Ours_TwoCores)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ChromaKey_Ours_AllCores)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ChromaKey_OursPortable_OneThread)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ChromaKey_OursWithBackground_OneThread)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ChromaKey_OursWithBackground_TwoCores)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ChromaKey_Ffmpeg_OneThread)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
