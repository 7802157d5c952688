// The program recorder beside the ffmpeg command line, each making a crash-safe fragmented QuickTime
// movie of the same 300 raw 1080p BGRA pictures (ten seconds at 30 fps) with ten seconds of stereo
// sound, with the same settings: libx264 veryfast, high profile, 16 Mb/s, a keyframe every 2 s, no
// B-frames; AAC at 192 kb/s. Each is fed as fast as it takes the pictures, so ten seconds over its
// wall time is its real-time factor. Ours runs from start to the finished file, its rewrite into the
// ordinary form included (ffmpeg's file stays fragmented); its CPU is this process's. The peer's CPU
// is ffmpeg's own and ours writing the pictures into its pipe. `cpu_vs_ffmpeg` is our CPU over the
// peer's on the same number of cores, measured earlier in the same run. On one and on two cores.
//
// Then the same pictures as a 30 fps camera on program, recorded through the program clock in real
// time for ten seconds, on a quiet machine and with a busy loop on every core: the program's repeats
// per minute (ticks whose picture was still being drawn) and the movie's frame steps, the shortest,
// the longest and how many are off 1/30 s.
#include "CoreLimit.h"
#include "CpuBurners.h"
#include "MovieFrameSteps.h"
#include "RunBenchmarks.h"

#include "Platform/Gfx/AlignedBlock.h"
#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemHostClock.h"
#include "Production/BusCompositor.h"
#include "Production/ProgramMediaTap.h"
#include "Recording/ProgramRecorder.h"
#include "Recording/RecordingFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

using namespace tessaroy;

constexpr int recordingBenchWidth = 1920;
constexpr int recordingBenchHeight = 1080;
constexpr int recordingBenchFrames = 300;
constexpr std::int64_t recordingBenchFrameNanoseconds = 1'000'000'000 / 30;
constexpr double recordingBenchSeconds = recordingBenchFrames / 30.0;

// The peer's CPU seconds by the number of cores, for the ratio.
std::map<std::int64_t, double> peerCpuByCores;

double recordingBenchCpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A second of pictures with what a camera gives an encoder: a gradient, grain, and a moving block.
std::vector<platform::SharedTexture> recordingBenchPictures()
{
    std::mt19937 grain(7);
    std::vector<platform::SharedTexture> pictures;
    for (int index = 0; index < 30; ++index) {
        auto picture = *platform::Texture::make({recordingBenchWidth, recordingBenchHeight,
            platform::PixelFormat::bgra8Unorm, platform::TextureUsage::shaderRead, "program"});
        const int blockX = 60 * index;
        for (int y = 0; y < recordingBenchHeight; ++y) {
            std::uint8_t* row = picture->mutableRow(y);
            for (int x = 0; x < recordingBenchWidth; ++x) {
                const bool inBlock = x >= blockX && x < blockX + 240 && y >= 400 && y < 640;
                const int noise = int(grain() % 24);
                row[4 * x] = std::uint8_t(inBlock ? 230 : (x / 8 + noise) & 0xff);
                row[4 * x + 1] = std::uint8_t(inBlock ? 40 : (y / 5 + noise) & 0xff);
                row[4 * x + 2] = std::uint8_t(inBlock ? 60 : ((x + y) / 12 + noise) & 0xff);
                row[4 * x + 3] = 255;
            }
        }
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

void BM_FfmpegCommandLine(benchmark::State& state)
{
    const bench::CoreLimit cores(int(state.range(0)));
    const std::vector<platform::SharedTexture> pictures = recordingBenchPictures();
    QTemporaryDir folder;
    for (auto _ : state) {
        QProcess ffmpeg;
        const auto startedAt = std::chrono::steady_clock::now();
        const double selfBefore = recordingBenchCpuSeconds(RUSAGE_SELF);
        const double childrenBefore = recordingBenchCpuSeconds(RUSAGE_CHILDREN);
        ffmpeg.start(QStringLiteral("ffmpeg"),
            {"-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra", "-s", "1920x1080", "-framerate", "30",
                "-i", "pipe:0", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=10", "-ac", "2",
                "-c:v", "libx264", "-preset", "veryfast", "-profile:v", "high", "-b:v", "16M", "-g", "60", "-bf", "0",
                "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "192k", "-movflags",
                "+frag_keyframe+empty_moov+default_base_moof", "-shortest", folder.filePath("peer.mov")});
        if (!ffmpeg.waitForStarted(30'000)) {
            state.SkipWithError("ffmpeg did not start");
            return;
        }
        for (int index = 0; index < recordingBenchFrames; ++index) {
            const platform::Texture& picture = *pictures[std::size_t(index % 30)];
            // Raw frames on a pipe have no row padding.
            static_assert(platform::alignedRowBytes(recordingBenchWidth * 4) == recordingBenchWidth * 4);
            ffmpeg.write(reinterpret_cast<const char*>(picture.bytes()), qint64(picture.allocatedSize()));
            // QProcess would otherwise buffer every picture in memory.
            while (ffmpeg.bytesToWrite() > 0 && ffmpeg.waitForBytesWritten(30'000)) { }
        }
        ffmpeg.closeWriteChannel();
        ffmpeg.waitForFinished(120'000);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count();
        const double cpu = recordingBenchCpuSeconds(RUSAGE_SELF) - selfBefore
            + recordingBenchCpuSeconds(RUSAGE_CHILDREN) - childrenBefore;
        if (ffmpeg.exitCode() != 0) {
            state.SkipWithError(ffmpeg.readAllStandardError().toStdString().c_str());
            return;
        }
        peerCpuByCores[state.range(0)] = cpu;
        state.counters["wall_s"] = wall;
        state.counters["cpu_s"] = cpu;
        state.counters["realtime_factor"] = recordingBenchSeconds / wall;
    }
}

void BM_OurRecorder(benchmark::State& state)
{
    const bench::CoreLimit cores(int(state.range(0)));
    const std::vector<platform::SharedTexture> pictures = recordingBenchPictures();
    QTemporaryDir folder;
    const QString path = folder.filePath("ours.mov");
    for (auto _ : state) {
        recording::ProgramRecorder recorder;
        const auto startedAt = std::chrono::steady_clock::now();
        const double cpuBefore = recordingBenchCpuSeconds(RUSAGE_SELF);
        if (!recorder.start(path, recording::RecordingContainer::mov)) {
            state.SkipWithError("the recorder did not start");
            return;
        }
        std::int64_t soundFrame = 0;
        for (int index = 0; index < recordingBenchFrames; ++index) {
            const std::int64_t at = index * recordingBenchFrameNanoseconds;
            for (; soundFrame * 1'000'000'000 / 48'000 <= at; soundFrame += 1024)
                recorder.appendAudioSampleBuffer(test::toneBlock(soundFrame * 1'000'000'000 / 48'000, soundFrame));
            recorder.appendVideoPixelBuffer(pictures[std::size_t(index % 30)], at);
            // The queues are bounded and drop what overflows: keep within them, as a live program does.
            for (;;) {
                const auto statistics = recorder.statistics();
                if (statistics.totalVideoFramesReceived - statistics.totalVideoFramesWritten
                        - statistics.droppedVideoFrames < recording::ProgramRecorder::videoQueueCount / 2)
                    break;
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        }
        for (; soundFrame * 1'000'000'000 / 48'000 < recordingBenchFrames * recordingBenchFrameNanoseconds; soundFrame += 1024)
            recorder.appendAudioSampleBuffer(test::toneBlock(soundFrame * 1'000'000'000 / 48'000, soundFrame));
        const auto dropped = recorder.statistics().droppedVideoFrames;
        const auto outcome = test::stopAndWait(recorder);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count();
        const double cpu = recordingBenchCpuSeconds(RUSAGE_SELF) - cpuBefore;
        if (!outcome || dropped != 0) {
            state.SkipWithError("the recording failed or dropped pictures");
            return;
        }
        const test::MovieFacts facts = test::readMovie(path);
        if (facts.videoFrames != recordingBenchFrames || facts.audioCodec != "aac") {
            state.SkipWithError("the movie does not hold the 300 pictures and their sound");
            return;
        }
        state.counters["wall_s"] = wall;
        state.counters["cpu_s"] = cpu;
        state.counters["realtime_factor"] = recordingBenchSeconds / wall;
        if (const auto peer = peerCpuByCores.find(state.range(0)); peer != peerCpuByCores.end())
            state.counters["cpu_vs_ffmpeg"] = cpu / peer->second;
    }
}

// The newest picture of a camera that started with the first: one per 1/30 s of the host clock.
platform::SharedTexture recordingBenchCameraPicture(
    const std::vector<platform::SharedTexture>& pictures, std::int64_t startedAt)
{
    const std::int64_t now = platform::SystemHostClock::shared().nowNanoseconds();
    return pictures[std::size_t((now - startedAt) / recordingBenchFrameNanoseconds % 30)];
}

void BM_ProgramClockRecording(benchmark::State& state)
{
    const std::vector<platform::SharedTexture> pictures = recordingBenchPictures();
    QTemporaryDir folder;
    const QString path = folder.filePath("program.mov");
    const platform::HostClock& clock = platform::SystemHostClock::shared();
    for (auto _ : state) {
        const bench::CpuBurners burners(state.range(0) != 0);
        recording::ProgramRecorder recorder;
        if (!recorder.start(path, recording::RecordingContainer::mov)) {
            state.SkipWithError("the recorder did not start");
            return;
        }
        const std::int64_t startedAt = clock.nowNanoseconds();
        production::BusCompositor program("program",
            [&pictures, startedAt] {
                return production::BusCompositor::Inputs {pictures.front(), {}, std::nullopt,
                    [&pictures, startedAt] { return recordingBenchCameraPicture(pictures, startedAt); }};
            },
            platform::QtScheduler::shared(), clock, nullptr, {recordingBenchWidth, recordingBenchHeight});
        std::int64_t soundFrame = 0;
        std::optional<std::int64_t> soundOrigin;
        production::ProgramMediaTap::Handlers handlers {
            [&](const production::CompositedFrame& frame) {
                // The program's sound up to the picture, on the same clock.
                soundOrigin = soundOrigin.value_or(frame.hostTimeNanoseconds);
                for (; *soundOrigin + soundFrame * 1'000'000'000 / 48'000 <= frame.hostTimeNanoseconds;
                     soundFrame += 1024)
                    recorder.appendAudioSampleBuffer(
                        test::toneBlock(*soundOrigin + soundFrame * 1'000'000'000 / 48'000, soundFrame));
                recorder.appendVideoPixelBuffer(
                    frame.texture, frame.hostTimeNanoseconds, {frame.durationNanoseconds, frame.isRepeat});
            },
            {}};
        auto tap = std::make_unique<production::ProgramMediaTap>(
            program.openReader(production::CompositedFrameMailbox::Kind::everyTick), nullptr,
            std::move(handlers));
        program.start(30.0);
        const auto until
            = std::chrono::steady_clock::now() + std::chrono::duration<double>(recordingBenchSeconds);
        while (std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        program.stop();
        tap.reset();
        const double minutes = double(clock.nowNanoseconds() - startedAt) / 60e9;
        const std::uint64_t repeats = program.repeatedFrameCount();
        const auto dropped = recorder.statistics().droppedVideoFrames;
        if (!test::stopAndWait(recorder)) {
            state.SkipWithError("the recording failed");
            return;
        }
        const bench::MovieFrameSteps steps = bench::movieFrameSteps(path, 1000.0 / 30.0);
        state.counters["repeats_per_minute"] = double(repeats) / minutes;
        state.counters["recorder_dropped"] = double(dropped);
        state.counters["pictures"] = double(steps.pictures);
        state.counters["step_min_ms"] = steps.shortestMs;
        state.counters["step_max_ms"] = steps.longestMs;
        state.counters["steps_off_nominal"] = double(steps.offNominal);
    }
}

// The argument is the number of cores. The peer runs first, so ours can be read against it.
BENCHMARK(BM_FfmpegCommandLine)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OurRecorder)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// The argument: 1 with a busy loop on every core.
BENCHMARK(BM_ProgramClockRecording)
    ->ArgName("busy")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
