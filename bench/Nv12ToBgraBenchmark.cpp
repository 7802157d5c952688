// 1080p NV12 to BGRA: our conversion on one core and on all cores, libyuv, swscale, and a plain memcpy of the
// output buffer as the memory-bandwidth limit. Counters: seconds per pixel ("s/px", shown with SI prefixes)
// and the time relative to the memcpy and to single-threaded libyuv of the same frame.
#include "FrameTiming.h"
#include "Platform/Gfx/ConvertParams.h"
#include "Platform/Gfx/NV12ToBGRAConverter.h"
#include "Platform/Gfx/Nv12ToBgraKernel.h"
#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Gfx/Texture.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

#include <libyuv/convert_argb.h>

extern "C" {
#include <libswscale/swscale.h>
}

using namespace tessaroy::platform;

namespace {

// All inputs, outputs and reference copies take their size from these two values. 1920 x 1080
// gives 2,073,600 pixels, or 8,294,400 bytes of BGRA output.
constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;
constexpr double framePixels = double(frameWidth) * frameHeight;

// Input and target of one pixel format: the planes are texture views made from `buffer`, and
// `output` is overwritten by each conversion of that format.
struct Frame {
    SharedPixelBuffer buffer;
    NV12ToBGRAConverter::PlaneTextures planes;
    SharedTexture output;
};

// Builds a format's frame on first request and hands out the same one afterwards, so contenders on
// one format read identical pixels. References stay valid as other formats are added, since a
// std::map never moves its nodes. The map is filled without a lock, so call it from one thread.
Frame& frame(PixelBufferFormat format)
{
    static std::map<PixelBufferFormat, Frame> frames;
    auto [found, created] = frames.try_emplace(format);
    if (created) {
        auto buffer = PixelBuffer::make(format, frameWidth, frameHeight).value();
        std::mt19937 random(3);
        for (int p = 0; p < buffer->planeCount(); ++p) {
            auto plane = buffer->mutablePlane(p);
            // Runs over the full stride, so any padding at the row ends is filled too.
            for (std::size_t i = 0; i < plane.bytesPerRow * std::size_t(plane.height); ++i)
                plane.data[i] = std::uint8_t(random());
        }
        // BT.709 matches the constants handed to libyuv and swscale, so all of them do the same
        // conversion.
        buffer->setYCbCrMatrix(YCbCrMatrix::bt709);
        found->second.buffer = buffer;
        // Reads the buffer back from the map entry, which must therefore be set first.
        found->second.planes = NV12ToBGRAConverter::planeTextures(found->second.buffer).value();
        found->second.output = Texture::make(
            {frameWidth, frameHeight, PixelFormat::bgra8Unorm, TextureUsage::shaderWrite,
                {}}).value();
    }
    return found->second;
}

// Runs for the medians of the reference lines the ratios are taken against.
constexpr int referenceRuns = 31;

// libyuv names ARGB by its little-endian word, so the bytes in memory are B, G, R, A as in the
// output texture. The constants are for full-range BT.709, so pass only an nv12FullRange frame.
void libyuvFrame(const Frame& f)
{
    libyuv::NV12ToARGBMatrix(f.planes.luma->bytes(), int(f.planes.luma->bytesPerRow()),
        f.planes.chroma->bytes(), int(f.planes.chroma->bytesPerRow()), f.output->mutableBytes(),
        int(f.output->bytesPerRow()), &libyuv::kYuvF709Constants, frameWidth, frameHeight);
}

// Measured once, on first use, and reused by every later ratio in the process. Both vectors are
// written when constructed, so the timed copies don't pay for first-touch page faults.
double memcpySeconds()
{
    static const double seconds = [] {
        std::vector<std::uint8_t> from(std::size_t(frameWidth) * frameHeight * 4, 1), to(from.size());
        return bench::medianSeconds(
            [&] {
                std::memcpy(to.data(), from.data(), from.size());
                benchmark::DoNotOptimize(to.data());
            },
            referenceRuns);
    }();
    return seconds;
}

// Also measured once, and on the full-range NV12 frame whatever format is being benchmarked: for
// the video-range, P010 and tone-mapped runs, `x_libyuv1` compares against that simpler
// conversion.
double libyuvSeconds()
{
    static const double seconds
        = bench::medianSeconds([] { libyuvFrame(frame(PixelBufferFormat::nv12FullRange)); }, referenceRuns);
    return seconds;
}

// Counters per frame, on the same clock as the references.
template<typename F>
void measure(benchmark::State& state, F&& body)
{
    // The benchmark loop runs first; the references are taken after it and stay out of its time.
    // For example, 2 ms per frame gives about 0.96 ns per pixel.
    const double perFrame = bench::secondsPerFrame(state, body);
    state.counters["s/px"] = perFrame / framePixels;
    state.counters["x_memcpy"] = perFrame / memcpySeconds();
    state.counters["x_libyuv1"] = perFrame / libyuvSeconds();
    // Makes the library print pixels per second as its items rate.
    state.SetItemsProcessed(state.iterations() * std::int64_t(framePixels));
}

void ours(benchmark::State& state, PixelBufferFormat format, Nv12ToBgraPath path, bool parallel, bool toneMap)
{
    // Frame and parameters are prepared before the timed loop, so only the conversion counts.
    // `toneMap` acts through the parameters, `path` and `parallel` through the options of each
    // call.
    Frame& f = frame(format);
    const ConvertParams params = ConvertParams::forPixelBuffer(*f.buffer, toneMap);
    measure(state, [&] {
        auto done = convertNv12ToBgra(*f.planes.luma, *f.planes.chroma, *f.output, params, {path, parallel});
        benchmark::DoNotOptimize(done);
    });
}

void BM_OursPortable_OneCore_709Full(benchmark::State& state)
{
    ours(state, PixelBufferFormat::nv12FullRange, Nv12ToBgraPath::portable, false, false);
}
void BM_OursPortable_AllCores_709Full(benchmark::State& state)
{
    ours(state, PixelBufferFormat::nv12FullRange, Nv12ToBgraPath::portable, true, false);
}
void BM_OursAutomatic_OneCore_709Full(benchmark::State& state)
{
    ours(state, PixelBufferFormat::nv12FullRange, Nv12ToBgraPath::automatic, false, false);
}
void BM_OursAutomatic_AllCores_709Full(benchmark::State& state)
{
    ours(state, PixelBufferFormat::nv12FullRange, Nv12ToBgraPath::automatic, true, false);
}
void BM_OursAutomatic_AllCores_709Video(benchmark::State& state)
{
    ours(state, PixelBufferFormat::nv12VideoRange, Nv12ToBgraPath::automatic, true, false);
}
// Differs from BM_OursPortable_AllCores_709Full only in tone mapping, so the gap between the two
// is its cost.
void BM_OursPortable_AllCores_709FullToneMap(benchmark::State& state)
{
    ours(state, PixelBufferFormat::nv12FullRange, Nv12ToBgraPath::portable, true, true);
}
// P010 has 16-bit samples, so this reads twice the input bytes of NV12 for the same output size.
void BM_OursAutomatic_AllCores_P010Full(benchmark::State& state)
{
    ours(state, PixelBufferFormat::p010FullRange, Nv12ToBgraPath::automatic, true, false);
}

void BM_Libyuv_OneCore_709Full(benchmark::State& state)
{
    const Frame& f = frame(PixelBufferFormat::nv12FullRange);
    measure(state, [&] { libyuvFrame(f); });
}

void BM_Swscale_OneCore_709Full(benchmark::State& state)
{
    const Frame& f = frame(PixelBufferFormat::nv12FullRange);
    // Source and target sizes are equal, so nothing is resized and point sampling just repeats the
    // chroma samples.
    SwsContext* context = sws_getContext(frameWidth, frameHeight, AV_PIX_FMT_NV12, frameWidth, frameHeight,
        AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    // Without this call swscale would assume its default matrix and limited-range input. The 1s
    // select full range on both sides; brightness 0 and 1 << 16 (1.0 in 16.16 fixed point) leave
    // contrast and saturation unchanged.
    sws_setColorspaceDetails(context, bt709, 1, bt709, 1, 0, 1 << 16, 1 << 16);
    // swscale takes per-plane arrays; NV12 fills two entries and packed BGRA one, the rest stay
    // null with stride 0.
    const std::uint8_t* source[4] = {f.planes.luma->bytes(), f.planes.chroma->bytes(), nullptr, nullptr};
    const int sourceStrides[4]
        = {int(f.planes.luma->bytesPerRow()), int(f.planes.chroma->bytesPerRow()), 0, 0};
    std::uint8_t* target[4] = {f.output->mutableBytes(), nullptr, nullptr, nullptr};
    const int targetStrides[4] = {int(f.output->bytesPerRow()), 0, 0, 0};
    measure(state, [&] { sws_scale(context, source, sourceStrides, 0, frameHeight, target, targetStrides); });
    sws_freeContext(context);
}

// The same copy as in memcpySeconds(), so its `x_memcpy` should be close to 1; the distance from 1
// shows the noise of the run.
void BM_Memcpy_OutputFrame(benchmark::State& state)
{
    std::vector<std::uint8_t> from(std::size_t(frameWidth) * frameHeight * 4, 1), to(from.size());
    measure(state, [&] {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    });
}

} // namespace

// In an unfiltered run this one comes first and so also triggers both cached reference
// measurements.
BENCHMARK(BM_Memcpy_OutputFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_Libyuv_OneCore_709Full)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_Swscale_OneCore_709Full)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_OursPortable_OneCore_709Full)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_OursPortable_AllCores_709Full)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_OursAutomatic_OneCore_709Full)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_OursAutomatic_AllCores_709Full)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_OursAutomatic_AllCores_709Video)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_OursPortable_AllCores_709FullToneMap)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_OursAutomatic_AllCores_P010Full)->Unit(benchmark::kMicrosecond)->UseManualTime();

BENCHMARK_MAIN();
