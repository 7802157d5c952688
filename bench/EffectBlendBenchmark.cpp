// 1080p opacity blend of an effect chain's result over its input: ours (through a command buffer into
// a pooled texture, all cores), OpenCV's weighted sum and libyuv's premultiplied blend as peers doing the
// same kind of work on one core, and a plain memcpy of the output as the memory-bandwidth limit.
// Counters: seconds per pixel and the time relative to the memcpy.
#include "Effects/EffectChainSnapshot.h"
#include "FrameTiming.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/EffectTexturePool.h"
#include "Platform/Gfx/Texture.h"

#include <benchmark/benchmark.h>

#include <libyuv/planar_functions.h>
#include <opencv2/core.hpp>

#include <cstring>
#include <random>

using namespace tessaroy;

namespace {

constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;
constexpr double framePixels = double(frameWidth) * frameHeight;

platform::SharedTexture noiseTexture(unsigned seed)
{
    auto texture = platform::Texture::make(
        {frameWidth, frameHeight, platform::PixelFormat::bgra8Unorm,
            platform::TextureUsage::shaderRead | platform::TextureUsage::shaderWrite,
            {}}).value();
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < texture->allocatedSize(); ++i)
        texture->mutableBytes()[i] = (i % 4 == 3) ? 255 : std::uint8_t(random());
    return texture;
}

struct Frames {
    platform::SharedTexture processed = noiseTexture(1);
    platform::SharedTexture base = noiseTexture(2);
    platform::SharedTexture output = noiseTexture(3);
};

Frames& frames()
{
    static Frames shared;
    return shared;
}

void memcpyFrame()
{
    Frames& f = frames();
    std::memcpy(f.output->mutableBytes(), f.base->bytes(), f.output->allocatedSize());
}

double memcpySeconds()
{
    static const double seconds = bench::medianSeconds(memcpyFrame, 31);
    return seconds;
}

template<typename F>
void measure(benchmark::State& state, F&& body)
{
    // The reference first: it also makes the frames, which the first timed frame would otherwise include.
    const double referenceSeconds = memcpySeconds();
    const double perFrame = bench::secondsPerFrame(state, body);
    state.counters["s/px"] = perFrame / framePixels;
    state.counters["x_memcpy"] = perFrame / referenceSeconds;
}

void BM_Memcpy_OutputFrame(benchmark::State& state)
{
    measure(state, memcpyFrame);
}

void BM_Ours_AllCores_Blend(benchmark::State& state)
{
    auto device = platform::Device::systemDefault();
    auto queue = device->makeCommandQueue();
    platform::EffectTexturePool pool(device);
    Frames& f = frames();
    measure(state, [&] {
        auto buffer = queue->makeCommandBuffer();
        auto result = effects::EffectChainSnapshot::blend(f.processed, f.base, 0.5f, *buffer, *device, &pool);
        (void)buffer->commit();
        buffer->waitUntilCompleted();
        benchmark::DoNotOptimize(result);
    });
}

void BM_OpenCV_OneCore_AddWeighted(benchmark::State& state)
{
    const int threads = cv::getNumThreads();
    cv::setNumThreads(0);
    Frames& f = frames();
    const cv::Mat processed(
        frameHeight, frameWidth, CV_8UC4, f.processed->mutableBytes(), f.processed->bytesPerRow());
    const cv::Mat base(frameHeight, frameWidth, CV_8UC4, f.base->mutableBytes(), f.base->bytesPerRow());
    cv::Mat output(frameHeight, frameWidth, CV_8UC4, f.output->mutableBytes(), f.output->bytesPerRow());
    measure(state, [&] { cv::addWeighted(processed, 0.5, base, 0.5, 0, output); });
    cv::setNumThreads(threads);
}

void BM_Libyuv_OneCore_PremultipliedBlend(benchmark::State& state)
{
    Frames& f = frames();
    measure(state, [&] {
        libyuv::ARGBBlend(f.processed->bytes(), int(f.processed->bytesPerRow()), f.base->bytes(),
            int(f.base->bytesPerRow()), f.output->mutableBytes(), int(f.output->bytesPerRow()), frameWidth,
            frameHeight);
    });
}

} // namespace

BENCHMARK(BM_Memcpy_OutputFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_Ours_AllCores_Blend)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_OpenCV_OneCore_AddWeighted)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_Libyuv_OneCore_PremultipliedBlend)->Unit(benchmark::kMicrosecond)->UseManualTime();

BENCHMARK_MAIN();
