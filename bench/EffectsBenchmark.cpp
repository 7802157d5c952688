// The nine built-in effects besides the keyer on a 1080p frame, each applied through a command buffer and
// waited for, with the process held to one core, to two cores and to all of them, beside FFmpeg's nearest
// filters on the same frame on one thread and on all. Counters: frames per second; "x_ffmpeg1" is FFmpeg's
// one-thread time divided by ours.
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

#include <sched.h>

#include <filesystem>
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

// Holds every thread of the process, and those it starts, to the first `cores` of the allowed CPUs;
// 0 leaves them all. Restores the full set when it goes.
class CoreLimit {
public:
    explicit CoreLimit(int cores)
    {
        sched_getaffinity(0, sizeof(all_), &all_);
        if (cores <= 0)
            return;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
            if (CPU_ISSET(cpu, &all_)) {
                CPU_SET(cpu, &some);
                ++taken;
            }
        apply(some);
    }
    ~CoreLimit() { apply(all_); }
    CoreLimit(const CoreLimit&) = delete;
    CoreLimit& operator=(const CoreLimit&) = delete;

private:
    static void apply(const cpu_set_t& set)
    {
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
            sched_setaffinity(std::stoi(task.path().filename().string()), sizeof(set), &set);
    }
    cpu_set_t all_;
};

struct Peer {
    const char* filter;
    AVPixelFormat format;
};

double ffmpegOneThreadSeconds(const Peer& peer)
{
    static std::map<std::string, double> seconds;
    auto found = seconds.find(peer.filter);
    if (found == seconds.end()) {
        bench::FfmpegFilterPeer graph(*frame(), peer.format, peer.filter, 1);
        graph.runFrame();
        found = seconds.emplace(peer.filter, bench::medianSeconds([&] { graph.runFrame(); }, 9)).first;
    }
    return found->second;
}

struct Case {
    const char* name;
    std::function<std::shared_ptr<VideoEffect>()> make;
    Peer peer;
};

template<class Effect>
std::function<std::shared_ptr<VideoEffect>()> effect(std::map<std::string, float> settings = {})
{
    return [settings] {
        auto made = std::make_shared<Effect>();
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
        {"eq=brightness=0.1:contrast=1.2:saturation=1.1:gamma=0.9", AV_PIX_FMT_YUV420P}},
    {"BlackWhite", effect<BlackWhiteEffect>(),
        {"colorchannelmixer=.2125:.7154:.0721:0:.2125:.7154:.0721:0:.2125:.7154:.0721", AV_PIX_FMT_BGRA}},
    {"VintageFilm", effect<VintageEffect>(),
        {"colorchannelmixer=.393:.769:.189:0:.349:.686:.168:0:.272:.534:.131,vignette", AV_PIX_FMT_RGB24}},
    {"ChromaticAberration", effect<ChromaticAberrationEffect>(), {"rgbashift=rh=2:bh=-2", AV_PIX_FMT_GBRAP}},
    {"Glitch", effect<GlitchEffect>(), {"pixelize=w=9:h=9,rgbashift=rh=1:bh=-1", AV_PIX_FMT_GBRAP}},
    {"EdgeDetection", effect<EdgeDetectionEffect>(), {"sobel", AV_PIX_FMT_GBRAP}},
    {"Pixelate", effect<PixelateEffect>(), {"pixelize=w=8:h=8", AV_PIX_FMT_GBRAP}},
};

void ours(benchmark::State& state, const Case& c, int cores)
{
    auto device = platform::Device::systemDefault();
    auto queue = device->makeCommandQueue();
    const platform::SharedTexture input = frame();
    auto output = platform::Texture::make(
        {frameWidth, frameHeight, platform::PixelFormat::bgra8Unorm, platform::TextureUsage::shaderWrite,
            {}}).value();
    const auto effect = c.make();
    const double peerSeconds = ffmpegOneThreadSeconds(c.peer);
    const CoreLimit limit(cores);
    bench::measureFrames(state, peerSeconds, [&] {
        auto buffer = queue->makeCommandBuffer();
        benchmark::DoNotOptimize(effect->apply(input, output, *buffer, *device));
        (void)buffer->commit();
        buffer->waitUntilCompleted();
    });
}

void peer(benchmark::State& state, const Case& c, int threads)
{
    bench::FfmpegFilterPeer graph(*frame(), c.peer.format, c.peer.filter, threads);
    bench::measureFrames(state, ffmpegOneThreadSeconds(c.peer), [&] { graph.runFrame(); });
}

void registerAll()
{
    for (const Case& c : cases) {
        const std::string name = c.name;
        for (auto [suffix, cores] :
            {std::pair {"_Ours_OneCore", 1}, {"_Ours_TwoCores", 2}, {"_Ours_AllCores", 0}})
            benchmark::RegisterBenchmark(
                (name + suffix).c_str(), [&c, cores](benchmark::State& s) { ours(s, c, cores); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
        for (auto [suffix, threads] : {std::pair {"_Ffmpeg_OneThread", 1}, {"_Ffmpeg_AllThreads", 0}})
            benchmark::RegisterBenchmark(
                (name + suffix).c_str(), [&c, threads](benchmark::State& s) { peer(s, c, threads); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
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
