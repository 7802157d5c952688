// The nine built-in effects besides the keyer on a 1080p frame, each applied through a command buffer and
// waited for, with the process held to one core, to two cores and to all of them, beside FFmpeg's nearest
// filters on the same frame with as many threads held to as many cores. Ours works on BGRA (4 bytes a
// pixel); FFmpeg on the format its filter takes, named in each case (planar GBRA is the same 4 bytes,
// YUV 4:4:4 three, packed RGB three). Counters: frames per second; "x_ffmpeg" is FFmpeg's time on the same
// number of cores divided by ours (above 1 is faster).
#include "Effects/BlackWhiteEffect.h"
#include "Effects/BlurEffect.h"
#include "Effects/ChromaticAberrationEffect.h"
#include "Effects/ColorAdjustmentEffect.h"
#include "Effects/EdgeDetectionEffect.h"
#include "Effects/GlitchEffect.h"
#include "Effects/PixelateEffect.h"
#include "Effects/SharpenEffect.h"
#include "Effects/VintageEffect.h"
#include "FfmpegFilterPeer.h"
#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

using namespace tessaroy;
using namespace tessaroy::effects;

namespace {

constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;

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

struct Peer {
    const char* filter;
    AVPixelFormat format;
};

struct Case {
    const char* name;
    std::function<std::shared_ptr<VideoEffect>()> make;
    Peer peer;
};

template<class Effect>
std::function<std::shared_ptr<VideoEffect>()> effect(std::map<std::string, float> settings = {})
{
    return [settings] {
        auto made = makeEffect<Effect>();
        for (const auto& [key, value] : settings)
            made->setParameterValue(QString::fromStdString(key), value);
        return made;
    };
}

const Case cases[] = {
    {"GaussianBlurRadius5", effect<BlurEffect>(), {"gblur=sigma=5", AV_PIX_FMT_GBRAP}},
    // The same cross kernel as ours at intensity 0.5.
    {"Sharpen", effect<SharpenEffect>(),
        {"convolution=0m='0 -1 0 -1 6 -1 0 -1 0':0rdiv=0.5:1m='0 -1 0 -1 6 -1 0 -1 0':1rdiv=0.5"
         ":2m='0 -1 0 -1 6 -1 0 -1 0':2rdiv=0.5",
            AV_PIX_FMT_GBRAP}},
    {"ColorAdjustment",
        effect<ColorAdjustmentEffect>(
            {{"brightness", 0.1f}, {"contrast", 1.2f}, {"saturation", 1.1f}, {"gamma", 0.9f}}),
        {"eq=brightness=0.1:contrast=1.2:saturation=1.1:gamma=0.9", AV_PIX_FMT_YUV444P}},
    {"BlackWhite", effect<BlackWhiteEffect>(),
        {"colorchannelmixer=.2125:.7154:.0721:0:.2125:.7154:.0721:0:.2125:.7154:.0721", AV_PIX_FMT_BGRA}},
    {"VintageFilm", effect<VintageEffect>(),
        {"colorchannelmixer=.393:.769:.189:0:.349:.686:.168:0:.272:.534:.131,vignette", AV_PIX_FMT_RGB24}},
    {"ChromaticAberration", effect<ChromaticAberrationEffect>(), {"rgbashift=rh=2:bh=-2", AV_PIX_FMT_GBRAP}},
    {"Glitch", effect<GlitchEffect>(), {"pixelize=w=9:h=9,rgbashift=rh=1:bh=-1", AV_PIX_FMT_GBRAP}},
    {"EdgeDetection", effect<EdgeDetectionEffect>(), {"sobel", AV_PIX_FMT_GBRAP}},
    {"Pixelate", effect<PixelateEffect>(), {"pixelize=w=8:h=8", AV_PIX_FMT_GBRAP}},
};

double peerSeconds(const Case& c, int cores)
{
    return bench::peerSecondsPerFrame(*frame(), c.peer.format, c.peer.filter, cores);
}

void ours(benchmark::State& state, const Case& c, int cores)
{
    auto device = platform::Device::systemDefault();
    auto queue = device->makeCommandQueue();
    const platform::SharedTexture input = frame();
    auto output = platform::Texture::make(
        {frameWidth, frameHeight, platform::PixelFormat::bgra8Unorm, platform::TextureUsage::shaderWrite,
            {}}).value();
    const auto effect = c.make();
    const double peer = peerSeconds(c, cores);
    const bench::CoreLimit limit(cores);
    bench::measureFrames(
        state, peer,
        [&] {
            auto buffer = queue->makeCommandBuffer();
            benchmark::DoNotOptimize(effect->apply(input, output, *buffer, *device));
            (void)buffer->commit();
            buffer->waitUntilCompleted();
        },
        "x_ffmpeg");
}

void peer(benchmark::State& state, const Case& c, int cores)
{
    bench::measurePeer(state, *frame(), c.peer.format, c.peer.filter, cores);
}

void registerAll()
{
    for (const Case& c : cases) {
        const std::string name = c.name;
        for (auto [suffix, cores] : {std::pair {"_OneCore", 1}, {"_TwoCores", 2}, {"_AllCores", 0}}) {
            benchmark::RegisterBenchmark(
                (name + "_Ours" + suffix).c_str(), [&c, cores](benchmark::State& s) { ours(s, c, cores); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
            benchmark::RegisterBenchmark(
                (name + "_Ffmpeg" + suffix).c_str(), [&c, cores](benchmark::State& s) { peer(s, c, cores); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
