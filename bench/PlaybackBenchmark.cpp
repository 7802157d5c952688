// Playback throughput of a 1080p60 H.264 file made by ffmpeg at start: what `ffmpeg -f null` decodes per
// second as a child process, beside our demux + decode into bi-planar buffers, our decode + convert
// into BGRA textures with three command buffers in flight, as a playback does, and the same with a blur
// and colour adjustment chain encoded after the conversion on each frame's command buffer. Counters: frames
// per second ("fps") and our rate over ffmpeg's ("vs_ffmpeg", above 1 is faster).
#include "Effects/BlurEffect.h"
#include "Effects/ColorAdjustmentEffect.h"
#include "Effects/EffectChain.h"
#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/ConvertParams.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/NV12ToBGRAConverter.h"
#include "Platform/Media/MediaContainer.h"
#include "Platform/Media/VideoPacketQueue.h"
#include "Platform/Media/VideoStreamDecoder.h"
#include "Video/EffectRunner.h"

#include "FfmpegNullDecode.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

extern "C" {
#include <libavcodec/packet.h>
}

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using namespace tessaroy::platform;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int fileSeconds = 4;
// 4 * 60 = 240 frames. The 60 repeats rate=60 in the ffmpeg command below, so the two must change
// together: the peer's rate is computed from this constant, while our rate uses the pictures
// actually counted.
constexpr int fileFrames = fileSeconds * 60;

// The clip is encoded on the first call, and later calls return the same path. The folder is
// static too, because QTemporaryDir deletes its contents when destroyed and the clip must last for
// all the benchmarks.
const std::string& fixture()
{
    static QTemporaryDir folder;
    static const std::string path = [] {
        const QString file = folder.filePath(QStringLiteral("playback-1080p60.mp4"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
            QString(
                "-y -v error -f lavfi -i testsrc2=size=1920x1080:rate=60 -t %1 -c:v libx264 -preset veryfast "
                "-pix_fmt yuv420p %2")
                .arg(fileSeconds)
                .arg(file)
                .split(' '));
        // -1 turns off QProcess's default 30 second limit, so a slow encode is waited out.
        ffmpeg.waitForFinished(-1);
        if (ffmpeg.exitCode() != 0)
            std::abort();
        return file.toStdString();
    }();
    return path;
}

// 0 means the peer has not been measured, for example when a benchmark filter leaves it out;
// report() then omits "vs_ffmpeg" instead of dividing by zero.
std::atomic<double> ffmpegFramesPerSecond {0};

// `frames` is the count of one iteration, `seconds` the sum over all of them. With 240 frames, 3
// iterations and 2 seconds in total, that gives 240 * 3 / 2 = 360 fps.
void report(benchmark::State& state, int frames, double seconds)
{
    const double fps = frames * double(state.iterations()) / seconds;
    state.counters["fps"] = fps;
    const double peer = ffmpegFramesPerSecond.load();
    if (peer > 0)
        state.counters["vs_ffmpeg"] = fps / peer;
}

void BM_FfmpegNullDecode(benchmark::State& state)
{
    const QString path = QString::fromStdString(fixture());
    const double seconds = bench::ffmpegNullDecodeSeconds(state, path);
    const double fps = double(fileFrames) * double(state.iterations()) / seconds;
    ffmpegFramesPerSecond.store(fps);
    state.counters["fps"] = fps;
}

// Decodes the whole file; `onPicture` gets each picture.
template<class OnPicture>
int decodeFile(OnPicture onPicture)
{
    // Container and decoder are opened afresh on each call, so a caller that times this function
    // also times the opening.
    auto container = MediaContainer::open(fixture()).value();
    auto decoder = VideoStreamDecoder::make(container->stream(container->videoStreamIndex())).value();
    PacketPointer packet = makePacket();
    int frames = 0;
    // One packet may yield no picture or several, since H.264 pictures can be stored out of
    // display order; hence the loop until receive() comes back empty.
    const auto drain = [&] {
        while (auto picture = decoder->receive().value()) {
            onPicture(*picture);
            ++frames;
        }
    };
    while (container->readPacket(packet.get()).value()) {
        if (packet->stream_index == container->videoStreamIndex()) {
            (void)decoder->send(packet.get());
            drain();
        }
        // Runs for skipped packets of other streams too: the same packet object is filled again by
        // the next read, and its old data must be released first.
        av_packet_unref(packet.get());
    }
    (void)decoder->send(nullptr);
    // The null packet marks the end of the stream and makes the decoder give up the pictures it
    // still holds for reordering. Without this second drain they would be missing from the count.
    drain();
    return frames;
}

void BM_OurDecode(benchmark::State& state)
{
    double seconds = 0;
    int frames = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        frames = decodeFile(
            [](const DecodedPicture& picture) { benchmark::DoNotOptimize(picture.buffer.get()); });
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    report(state, frames, seconds);
}

// Decodes and converts the whole file as a playback does; `afterConvert` encodes more work on the same
// command buffer.
void decodeAndConvert(benchmark::State& state,
    const std::function<void(const SharedTexture&, CommandBuffer&)>& afterConvert = {})
{
    // Device, queue, converter and output textures are set up once, outside the timed part.
    auto device = Device::systemDefault();
    auto queue = device->makeCommandQueue();
    auto converter = NV12ToBGRAConverter::make(device).value();
    std::vector<SharedTexture> ring;
    // As many textures as frames allowed in flight. Frames 0, 1 and 2 take slots 0, 1 and 2; frame
    // 3 returns to slot 0, but first waits until a command buffer has completed. Raising the limit
    // below means enlarging this ring as well.
    for (int i = 0; i < 3; ++i)
        ring.push_back(converter.makeOutputTexture(1920, 1080).value());
    double seconds = 0;
    int frames = 0;
    for (auto _ : state) {
        std::mutex mutex;
        std::condition_variable freed;
        int inFlight = 0;
        std::size_t next = 0;
        SharedCommandBuffer last;
        const auto start = Clock::now();
        frames = decodeFile([&](const DecodedPicture& picture) {
            {
                std::unique_lock lock(mutex);
                // Holds the decoding thread back when conversion is slower than decoding, so
                // pending command buffers and the pictures they read cannot pile up.
                freed.wait(lock, [&] { return inFlight < 3; });
                ++inFlight;
            }
            auto planes = NV12ToBGRAConverter::planeTextures(picture.buffer).value();
            last = queue->makeCommandBuffer();
            converter.encode(*last, planes.luma, planes.chroma, ring[next],
                ConvertParams::forPixelBuffer(*picture.buffer));
            // Must come before the commit, which closes the command buffer to further encoding,
            // and before `next` moves on, so that the extra work reads the texture just converted.
            if (afterConvert)
                afterConvert(ring[next], *last);
            next = (next + 1) % ring.size();
            // Registered before the commit, so that even a buffer that completes at once gives its
            // slot back. The handler may run on another thread, hence the mutex around the count.
            last->addCompletedHandler([&](const CommandBuffer&) {
                {
                    std::lock_guard lock(mutex);
                    --inFlight;
                }
                // One wake-up is enough, as the decoding thread is the sole waiter.
                freed.notify_one();
            });
            (void)last->commit();
        });
        // The time must include the conversions still running after the last picture was decoded.
        // `last` stays null if the file gave no picture.
        if (last)
            last->waitUntilCompleted();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    report(state, frames, seconds);
}

void BM_OurDecodeAndConvert(benchmark::State& state)
{
    // With no callback the std::function is empty and tests false, so the conversion is all that
    // is encoded.
    decodeAndConvert(state);
}

// The chain a bus typically runs, through the effect runner a playback encodes it with.
void BM_OurDecodeConvertAndChain(benchmark::State& state)
{
    // Chain and runner are built once, before any timing, and outlive the callback that refers to
    // the runner.
    auto chain = tessaroy::effects::EffectChain::make(QStringLiteral("Benchmark"));
    auto blur = tessaroy::effects::makeEffect<tessaroy::effects::BlurEffect>();
    blur->setParameterValue(QStringLiteral("radius"), 5);
    auto colour = tessaroy::effects::makeEffect<tessaroy::effects::ColorAdjustmentEffect>();
    colour->setParameterValue(QStringLiteral("brightness"), 0.1f);
    colour->setParameterValue(QStringLiteral("contrast"), 1.2f);
    chain->addEffect(blur);
    chain->addEffect(colour);
    const tessaroy::video::EffectRunner runner(Device::systemDefault(), chain);
    decodeAndConvert(state, [&](const SharedTexture& converted, CommandBuffer& commandBuffer) {
        benchmark::DoNotOptimize(runner.encodeEffects(converted, commandBuffer));
    });
}

} // namespace

// The peer is registered first because benchmarks run in registration order and report() needs its
// rate. Manual time makes the library use the seconds passed to SetIterationTime, and the fixed
// count of 3 avoids trial runs to find one: 3 * 240 = 720 frames per benchmark.
BENCHMARK(BM_FfmpegNullDecode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OurDecode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OurDecodeAndConvert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OurDecodeConvertAndChain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
