// Live stream latency on loopback: our streaming engine beside the ffmpeg command line, each
// publishing the same counter pictures (640x360 at 30 fps, libx264 veryfast zerolatency, 1 s
// keyframes, 2.5 Mb/s, with a tone in AAC) to one nginx-rtmp and read back by the same libavformat
// reader, which notes when it has decoded each counter. Reported in milliseconds: publish to first
// frame (from the start call, or from starting the ffmpeg process), and glass to glass (from handing a
// picture over, or writing it to ffmpeg's input, to decoding it; after the reader's first second,
// which is its probing of the stream): median and 95th percentile.
// ffmpeg reads raw pictures that this program writes in real time; its tone is its own (-re lavfi).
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

namespace {

using namespace tessaroy;
using namespace std::chrono_literals;

constexpr int width = 640;
constexpr int height = 360;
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
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
    }
};

void report(benchmark::State& state, const Pacer& pacer, const test::RtmpReadBack::Result& result,
    std::int64_t startedAt)
{
    std::vector<double> latencies;
    // The reader's first second is its probing of the stream, which holds the pictures back.
    const std::int64_t settled = result.arrivals.empty() ? 0 : result.arrivals.front() + 1'000'000'000;
    for (std::size_t i = 0; i < result.counters.size(); ++i) {
        if (result.arrivals[i] < settled)
            continue;
        const auto sent = pacer.sentAt.find(result.counters[i]);
        if (sent != pacer.sentAt.end())
            latencies.push_back(double(result.arrivals[i] - sent->second) / 1e6);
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

void BM_OurEngine(benchmark::State& state)
{
    test::NginxRtmpServer server;
    if (!server.start()) {
        state.SkipWithError(server.failure().toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        test::RtmpReadBack reader(server.playURL(QStringLiteral("ours")), 60s);
        streaming::StreamingEngine engine {streaming::StreamingEngine::Dependencies {
            std::make_unique<streaming::FfmpegRtmpClient>(), platform::QtScheduler::shared(),
            platform::SystemHostClock::shared(), platform::SystemWallClock::shared()}};
        streaming::StreamConfiguration configuration = streaming::StreamConfiguration::defaults();
        configuration.rtmpURL = server.ingestURL();
        configuration.streamKey = QStringLiteral("ours");
        configuration.videoSettings.resolution = QSizeF(width, height);
        const std::int64_t startedAt = now();
        if (!QCoro::waitFor(engine.startStream(configuration))) {
            state.SkipWithError("the engine did not publish");
            return;
        }
        Pacer pacer;
        std::int64_t nextBlock = now();
        std::int64_t sample = 0;
        pacer.run(measured, [&](int counter, std::int64_t at) {
            platform::TextureDescriptor descriptor;
            descriptor.width = width;
            descriptor.height = height;
            platform::SharedTexture picture = platform::Texture::make(descriptor).value();
            test::drawCounter(picture->mutableBytes(), picture->bytesPerRow(), width, height, counter);
            static_cast<void>(engine.submitTexture(picture, at, platform::MediaTime(20, 600)));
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
        QCoro::waitFor(engine.stopStream());
        reader.stop();
        report(state, pacer, reader.finish(), startedAt);
    }
}

void BM_FfmpegCommandLine(benchmark::State& state)
{
    test::NginxRtmpServer server;
    if (!server.start()) {
        state.SkipWithError(server.failure().toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        test::RtmpReadBack reader(server.playURL(QStringLiteral("peer")), 60s);
        QProcess ffmpeg;
        const std::int64_t startedAt = now();
        ffmpeg.start(QStringLiteral("ffmpeg"),
            {"-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "bgra", "-s", "640x360", "-framerate", "30", "-i",
                "pipe:0", "-re", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-c:v", "libx264",
                "-preset", "veryfast", "-tune", "zerolatency", "-g", "30", "-b:v", "2500k", "-maxrate", "2500k",
                "-bufsize", "2500k", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "128k", "-f", "flv",
                server.playURL(QStringLiteral("peer"))});
        if (!ffmpeg.waitForStarted(30'000)) {
            state.SkipWithError("ffmpeg did not start");
            return;
        }
        Pacer pacer;
        QByteArray frame(width * height * 4, '\0');
        pacer.run(measured, [&](int counter, std::int64_t) {
            test::drawCounter(reinterpret_cast<std::uint8_t*>(frame.data()), width * 4, width, height, counter);
            ffmpeg.write(frame);
        });
        ffmpeg.closeWriteChannel();
        ffmpeg.kill();
        ffmpeg.waitForFinished(30'000);
        reader.stop();
        report(state, pacer, reader.finish(), startedAt);
    }
}

BENCHMARK(BM_OurEngine)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FfmpegCommandLine)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
