// Live stream latency on loopback: our streaming engine beside the ffmpeg command line, each
// publishing the same counter pictures (640x360 at 30 fps, libx264 veryfast zerolatency, 1 s
// keyframes, 2.5 Mb/s, with a tone in AAC) to one nginx-rtmp and read back by the same libavformat
// reader, which notes when it has decoded each counter. Reported in milliseconds: publish to first
// frame (from the start call, or from starting the ffmpeg process), and glass to glass (from handing a
// picture over, or writing it to ffmpeg's input, to decoding it; after the reader's first second,
// which is its probing of the stream): median and 95th percentile.
// ffmpeg reads raw pictures that this program writes in real time; its tone is its own (-re lavfi).
// The second pair publishes 1080p30 at 6 Mb/s without a reader and reports the CPU seconds per second
// of stream: this process's for our engine, this process's and ffmpeg's for the command line (writing
// the pictures to it included). The pictures, one second's worth, are drawn before each run.
#include "CounterPicture.h"
#include "NginxRtmpServer.h"
#include "RtmpReadBack.h"
#include "RunBenchmarks.h"

#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemHostClock.h"
#include "Platform/Time/SystemWallClock.h"
#include "Streaming/FfmpegRtmpClient.h"
#include "Streaming/StreamingEngine.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <memory>
#include <thread>

#include <sys/resource.h>

namespace {

using namespace tessaroy;
using namespace std::chrono_literals;

// What a run publishes: the latency runs a small picture with a reader, the CPU runs 1080p without.
struct Shape {
    int width;
    int height;
    int bitrate;
    bool withReader;
};

Shape shapeOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? Shape {640, 360, 2'500'000, true} : Shape {1920, 1080, 6'000'000, false};
}

double cpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

constexpr std::int64_t frameNanoseconds = 33'333'333;
constexpr auto measured = 6s;

std::int64_t now()
{
    return platform::SystemHostClock::shared().nowNanoseconds();
}

// Hands a counter picture over whenever one falls due, noting when; `send` does the handing over.
struct Pacer {
    std::map<int, std::int64_t> sentAt;
    int counter = 0;
    std::int64_t next = now();

    void run(std::chrono::nanoseconds duration, const std::function<void(int counter, std::int64_t at)>& send)
    {
        const std::int64_t end = now() + duration.count();
        while (now() < end) {
            while (next <= now()) {
                sentAt[counter] = next;
                send(counter++, next);
                next += frameNanoseconds;
            }
            // Paces the pictures; a loop that never rests would count as the harness's CPU.
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(1ms);
        }
    }
};

void reportLatency(benchmark::State& state, const Pacer& pacer, const test::RtmpReadBack::Result& result,
    std::int64_t startedAt)
{
    std::vector<double> latencies;
    // The reader's first second is its probing of the stream, which holds the pictures back.
    const std::int64_t settled = result.arrivals.empty() ? 0 : result.arrivals.front() + 1'000'000'000;
    for (std::size_t i = 0; i < result.counters.size(); ++i) {
        if (result.arrivals[i] < settled)
            continue;
        // The latest frame sent before it arrived that shows its counter (the pictures repeat each second).
        int frame = pacer.counter - 1;
        frame -= ((frame - result.counters[i]) % 30 + 30) % 30;
        while (frame >= 0 && pacer.sentAt.at(frame) > result.arrivals[i])
            frame -= 30;
        if (frame >= 0)
            latencies.push_back(double(result.arrivals[i] - pacer.sentAt.at(frame)) / 1e6);
    }
    if (latencies.empty() || result.arrivals.empty()) {
        state.SkipWithError("no picture came back");
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["first_frame_ms"] = double(result.arrivals.front() - startedAt) / 1e6;
    state.counters["g2g_median_ms"] = latencies[latencies.size() / 2];
    state.counters["g2g_p95_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 95 / 100)];
    state.counters["frames"] = double(latencies.size());
}

// One second of pictures, drawn before the run so that drawing stays out of what is measured.
std::vector<platform::SharedTexture> secondOfPictures(const Shape& shape)
{
    std::vector<platform::SharedTexture> pictures;
    for (int counter = 0; counter < 30; ++counter) {
        platform::TextureDescriptor descriptor;
        descriptor.width = shape.width;
        descriptor.height = shape.height;
        platform::SharedTexture picture = platform::Texture::make(descriptor).value();
        test::drawCounter(picture->mutableBytes(), picture->bytesPerRow(), shape.width, shape.height, counter);
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

// The reader while latency is measured; none while CPU is.
std::unique_ptr<test::RtmpReadBack> readerFor(const Shape& shape, const test::NginxRtmpServer& server, const QString& key)
{
    if (!shape.withReader)
        return nullptr;
    return std::make_unique<test::RtmpReadBack>(server.playURL(key), 60s);
}

void finish(benchmark::State& state, const Pacer& pacer, const std::unique_ptr<test::RtmpReadBack>& reader,
    std::int64_t startedAt, double cpu)
{
    state.counters["cpu_per_second"] = cpu / std::chrono::duration<double>(measured).count();
    if (!reader)
        return;
    reader->stop();
    reportLatency(state, pacer, reader->finish(), startedAt);
}

void BM_OurEngine(benchmark::State& state)
{
    const Shape shape = shapeOf(state);
    test::NginxRtmpServer server;
    if (!server.start()) {
        state.SkipWithError(server.failure().toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        const std::unique_ptr<test::RtmpReadBack> reader = readerFor(shape, server, QStringLiteral("ours"));
        streaming::StreamingEngine engine {streaming::StreamingEngine::Dependencies {
            std::make_unique<streaming::FfmpegRtmpClient>(), platform::QtScheduler::shared(),
            platform::SystemHostClock::shared(), platform::SystemWallClock::shared()}};
        streaming::StreamConfiguration configuration = streaming::StreamConfiguration::defaults();
        configuration.rtmpURL = server.ingestURL();
        configuration.streamKey = QStringLiteral("ours");
        configuration.videoSettings.resolution = QSizeF(shape.width, shape.height);
        configuration.videoSettings.bitrate = shape.bitrate;
        const std::vector<platform::SharedTexture> pictures = secondOfPictures(shape);
        const std::int64_t startedAt = now();
        if (!QCoro::waitFor(engine.startStream(configuration))) {
            state.SkipWithError("the engine did not publish");
            return;
        }
        const double cpuBefore = cpuSeconds(RUSAGE_SELF);
        Pacer pacer;
        std::int64_t nextBlock = now();
        std::int64_t sample = 0;
        pacer.run(measured, [&](int counter, std::int64_t at) {
            // The pictures repeat each second, so the counter that comes back is the frame's within it.
            static_cast<void>(engine.submitTexture(pictures[std::size_t(counter % 30)], at, platform::MediaTime(20, 600)));
            for (; nextBlock <= at; nextBlock += 1024 * 1'000'000'000LL / 48'000) {
                std::vector<float> tone(2048);
                for (int frame = 0; frame < 1024; ++frame, ++sample)
                    tone[2 * frame] = tone[2 * frame + 1]
                        = 0.3f * float(std::sin(2.0 * std::numbers::pi * 440.0 * double(sample) / 48'000.0));
                if (auto block = audio::AudioSampleBuffer::fromInterleavedFloats(
                        tone, 48'000.0, 2, platform::MediaTime(nextBlock, 1'000'000'000)))
                    static_cast<void>(engine.submitAudioBuffer(streaming::StreamAudioBuffer(*block)));
            }
        });
        const double cpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
        QCoro::waitFor(engine.stopStream());
        finish(state, pacer, reader, startedAt, cpu);
    }
}

void BM_FfmpegCommandLine(benchmark::State& state)
{
    const Shape shape = shapeOf(state);
    test::NginxRtmpServer server;
    if (!server.start()) {
        state.SkipWithError(server.failure().toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        const std::unique_ptr<test::RtmpReadBack> reader = readerFor(shape, server, QStringLiteral("peer"));
        const QString size = QStringLiteral("%1x%2").arg(shape.width).arg(shape.height);
        const QString rate = QString::number(shape.bitrate / 1000) + u'k';
        std::vector<QByteArray> pictures;
        for (const platform::SharedTexture& picture : secondOfPictures(shape))
            pictures.emplace_back(reinterpret_cast<const char*>(picture->bytes()), qsizetype(picture->allocatedSize()));
        QProcess ffmpeg;
        const std::int64_t startedAt = now();
        const double cpuBefore = cpuSeconds(RUSAGE_SELF);
        const double childrenBefore = cpuSeconds(RUSAGE_CHILDREN);
        ffmpeg.start(QStringLiteral("ffmpeg"),
            {"-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "bgra", "-s", size, "-framerate", "30", "-i",
                "pipe:0", "-re", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-c:v", "libx264",
                "-preset", "veryfast", "-tune", "zerolatency", "-g", "30", "-b:v", rate, "-maxrate", rate,
                "-bufsize", rate, "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "128k", "-shortest", "-f", "flv",
                server.playURL(QStringLiteral("peer"))});
        if (!ffmpeg.waitForStarted(30'000)) {
            state.SkipWithError("ffmpeg did not start");
            return;
        }
        Pacer pacer;
        pacer.run(measured, [&](int counter, std::int64_t) { ffmpeg.write(pictures[std::size_t(counter % 30)]); });
        const double ours = cpuSeconds(RUSAGE_SELF) - cpuBefore;
        ffmpeg.closeWriteChannel();
        ffmpeg.waitForFinished(30'000);
        // Its whole run: a little more than the measured seconds (start-up and the end of its input).
        finish(state, pacer, reader, startedAt, ours + cpuSeconds(RUSAGE_CHILDREN) - childrenBefore);
    }
}

// 0: 640x360 at 2.5 Mb/s, latency; 1: 1080p30 at 6 Mb/s, CPU.
BENCHMARK(BM_OurEngine)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FfmpegCommandLine)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
