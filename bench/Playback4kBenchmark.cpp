// 4K playback to textures: a 4K60 H.264 and a 4K30 HEVC file made by ffmpeg at start, each decoded by
// `ffmpeg -f null` as a child process beside the whole playback path (the player, its decode threads,
// the texture playback on a 60 Hz display tick in real time). Counters: the peer's decode rate ("fps"),
// and for ours the frames that reached a texture of the frames due in the file's duration ("shown",
// "due", "shown_of_due") and the rate the file was shown at over its own ("vs_realtime"); plus our
// unpaced decode + convert rate over ffmpeg's ("vs_ffmpeg", above 1 is faster). The second argument
// runs ours with every core busy by a burner loop ("loaded"): real-time playback should then still show
// its frames whenever decode alone keeps ahead of real time.
#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/ConvertParams.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/NV12ToBGRAConverter.h"
#include "Platform/Media/MediaContainer.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/VideoPacketQueue.h"
#include "Platform/Media/VideoStreamDecoder.h"
#include "Platform/Runtime/RealTimeThreadPriority.h"
#include "Platform/Time/ManualClock.h"
#include "Video/DisplayLinkHub.h"
#include "Video/MediaFrameRegistry.h"
#include "Video/PlayerTexturePlayback.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include "CpuBurners.h"
#include "FfmpegNullDecode.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

extern "C" {
#include <libavcodec/packet.h>
}

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <thread>

using namespace tessaroy::platform;
using tessaroy::video::PlayerTexturePlayback;
using tessaroy::video::DisplayLinkHub;
using tessaroy::video::DisplayTickSource;
using tessaroy::video::ManualDisplayTickSource;
using tessaroy::video::MediaFrameRegistry;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int fileSeconds = 3;

struct Fixture {
    const char* name;
    const char* encoder;
    int rate;
};

const Fixture fixtures[] = {
    {"h264-4k60", "-c:v libx264 -preset ultrafast -pix_fmt yuv420p", 60},
    {"hevc-4k30", "-c:v libx265 -preset ultrafast -x265-params log-level=none -pix_fmt yuv420p", 30},
};

const std::string& pathOf(const Fixture& fixture)
{
    static QTemporaryDir folder;
    static std::map<std::string, std::string> made;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    auto& path = made[fixture.name];
    if (path.empty()) {
        const QString file = folder.filePath(QString("%1.mkv").arg(fixture.name));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
            QString("-y -v error -f lavfi -i testsrc2=size=3840x2160:rate=%1 -t %2 %3 %4")
                .arg(fixture.rate)
                .arg(fileSeconds)
                .arg(QString::fromLatin1(fixture.encoder), file)
                .split(' '));
        ffmpeg.waitForFinished(-1);
        if (ffmpeg.exitCode() != 0)
            std::abort();
        path = file.toStdString();
    }
    return path;
}

std::map<std::string, double> ffmpegFramesPerSecond;

std::string labelOf(const Fixture& fixture, const benchmark::State& state)
{
    return std::string(fixture.name) + (state.range(1) != 0 ? " loaded" : "");
}

void BM_FfmpegNullDecode(benchmark::State& state)
{
    const Fixture& fixture = fixtures[state.range(0)];
    const QString path = QString::fromStdString(pathOf(fixture));
    state.SetLabel(fixture.name);
    const double seconds = bench::ffmpegNullDecodeSeconds(state, path);
    const double fps = double(fixture.rate * fileSeconds) * double(state.iterations()) / seconds;
    ffmpegFramesPerSecond[fixture.name] = fps;
    state.counters["fps"] = fps;
}

// Unpaced: demux, decode and convert every picture into BGRA, three command buffers in flight.
void BM_OurDecodeAndConvert(benchmark::State& state)
{
    const Fixture& fixture = fixtures[state.range(0)];
    state.SetLabel(labelOf(fixture, state));
    auto device = Device::systemDefault();
    auto queue = device->makeCommandQueue();
    auto converter = NV12ToBGRAConverter::make(device).value();
    std::vector<SharedTexture> ring;
    for (int i = 0; i < 3; ++i)
        ring.push_back(converter.makeOutputTexture(3840, 2160).value());
    double seconds = 0;
    int frames = 0;
    const bench::CpuBurners burners(state.range(1) != 0);
    for (auto _ : state) {
        auto container = MediaContainer::open(pathOf(fixture)).value();
        auto decoder = VideoStreamDecoder::make(container->stream(container->videoStreamIndex())).value();
        PacketPointer packet = makePacket();
        std::atomic<int> inFlight {0};
        std::size_t next = 0;
        SharedCommandBuffer last;
        frames = 0;
        const auto start = Clock::now();
        const auto drain = [&] {
            while (auto picture = decoder->receive().value()) {
                while (inFlight.load() >= 3)
                    std::this_thread::yield();
                inFlight.fetch_add(1);
                auto planes = NV12ToBGRAConverter::planeTextures(picture->buffer).value();
                last = queue->makeCommandBuffer();
                converter.encode(*last, planes.luma, planes.chroma, ring[next],
                    ConvertParams::forPixelBuffer(*picture->buffer));
                next = (next + 1) % ring.size();
                last->addCompletedHandler([&](const CommandBuffer&) { inFlight.fetch_sub(1); });
                (void)last->commit();
                ++frames;
            }
        };
        while (container->readPacket(packet.get()).value()) {
            if (packet->stream_index == container->videoStreamIndex()) {
                (void)decoder->send(packet.get());
                drain();
            }
            av_packet_unref(packet.get());
        }
        (void)decoder->send(nullptr);
        drain();
        if (last)
            last->waitUntilCompleted();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    const double fps = double(frames) * double(state.iterations()) / seconds;
    state.counters["fps"] = fps;
    state.counters["vs_realtime"] = fps / fixture.rate;
    if (const double peer = ffmpegFramesPerSecond[fixture.name]; peer > 0)
        state.counters["vs_ffmpeg"] = fps / peer;
}

// In real time, as on air: the player plays the file once while a 60 Hz display tick pulls textures.
void BM_OurRealTimePlayback(benchmark::State& state)
{
    const Fixture& fixture = fixtures[state.range(0)];
    state.SetLabel(labelOf(fixture, state));
    const int due = fixture.rate * fileSeconds;
    double shownTotal = 0;
    double seconds = 0;
    const bench::CpuBurners burners(state.range(1) != 0);
    for (auto _ : state) {
        auto* source = new ManualDisplayTickSource;
        DisplayLinkHub hub {std::unique_ptr<DisplayTickSource>(source)};
        MediaFrameRegistry registry;
        ManualClock scheduler;
        auto player = std::make_shared<MediaPlayer>(pathOf(fixture));
        while (player->status() == MediaPlayerStatus::unknown)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        auto playback = PlayerTexturePlayback::make(
            player, player->videoOutput(), Device::systemDefault(), {&hub, &registry, &scheduler});
        std::mutex mutex;
        std::set<std::int64_t> shown;
        playback->onFrameForCV = [&](const SharedPixelBuffer&, MediaTime time, std::uint64_t) {
            std::lock_guard lock(mutex);
            shown.insert(std::llround(time.seconds() * 1000));
        };
        // Let the decoder fill its queue, as a cued clip has before the take.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        playback->start();
        player->play();
        const auto start = Clock::now();
        // The display clock's own thread, as in the program, with its priority.
        std::thread([&] {
            raiseRealTimeThreadPriority();
            const auto tick = std::chrono::nanoseconds(16'666'667);
            for (auto at = start; player->currentTime().seconds() < double(fileSeconds) - 1e-3
                 && at - start < std::chrono::seconds(fileSeconds * 3);
                 at += tick) {
                std::this_thread::sleep_until(at);
                source->tick(std::uint64_t(player->hostClock().nowNanoseconds()));
            }
        }).join();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        playback->stop();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        std::lock_guard lock(mutex);
        shownTotal += double(shown.size());
    }
    const double iterations = double(state.iterations());
    state.counters["shown"] = shownTotal / iterations;
    state.counters["due"] = due;
    state.counters["shown_of_due"] = shownTotal / iterations / due;
    state.counters["vs_realtime"] = double(fileSeconds) * iterations / seconds;
}

} // namespace

BENCHMARK(BM_FfmpegNullDecode)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OurDecodeAndConvert)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_OurRealTimePlayback)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
