// The program camera loop per frame at 1080p30: a synthetic camera's NV12 frame through the capture hub
// (converted once to BGRA there), the program capture session, the frame processor with the program
// effect chain, up to the published program texture, beside libyuv's plain NV12 to BGRA conversion of the
// same frame on one thread. Counters: wall and process CPU seconds per frame, the frame period they must
// stay under, and the process CPU split into the delivery (the fake camera drawing the frame plus the
// hub's conversion, both on the delivering thread, as on a camera's capture thread) and the loop's own
// share after it: the hops between its threads, the effect chain and the publishing.
//
// Take latency: from take() to the program bus serving the new source's first picture, for a camera
// (the program camera loop joins the hub's running capture of it and starts from its newest frame) and
// for a playing media file (its playback moves with the take), in seconds and in frame periods of the
// source, mean and median. Its floor is the camera's next frame: one frame period.
#include "FrameTiming.h"
#include "Platform/Capture/CameraCaptureHub.h"
#include "Platform/Capture/CameraPixelFormat.h"
#include "Platform/Capture/fake/FakeAudioInputBackend.h"
#include "Platform/Capture/fake/FakeCameraBackend.h"
#include "Platform/Capture/fake/FakeCameraPattern.h"
#include "Platform/Time/ManualClock.h"
#include "Platform/Time/QtScheduler.h"
#include "Production/UnifiedProductionManager.h"
#include "RunBenchmarks.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>
#include <libyuv/convert_argb.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

using namespace tessaroy;

namespace {

constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;
constexpr double framePeriodSeconds = 1.0 / 30.0;
const std::string cameraID = "bench";

double cpuSeconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double processCpuSeconds()
{
    return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

// Times every iteration as one frame and reports CPU beside wall time.
template<typename F>
void timeFrames(benchmark::State& state, F&& frame)
{
    const double cpuStart = processCpuSeconds();
    const double wall = bench::secondsPerFrame(state, frame);
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["wall/frame"] = wall;
    state.counters["cpu/frame"] = (processCpuSeconds() - cpuStart) / iterations;
    state.counters["period"] = framePeriodSeconds;
}

struct CaptureWorld {
    CaptureWorld()
    {
        auto camera = platform::FakeCameraBackend::camera(cameraID, "Bench Camera");
        camera.formats
            = {{platform::CameraPixelFormat::nv12VideoRange, frameWidth, frameHeight, {{30, 30}}, {{1, 30}}}};
        cameras.addCamera(camera, false);
    }

    // A production over these cameras, with the switcher's timers on `switcherScheduler` (the manual
    // clock when null); null, and the benchmark skipped with the reason, when it does not start.
    std::unique_ptr<production::UnifiedProductionManager> buildManager(
        benchmark::State& state, platform::Scheduler* switcherScheduler = nullptr)
    {
        production::ProductionDependencies dependencies {{cameras, audio, hub, clock, clock}, clock, {}};
        dependencies.switcher.scheduler = switcherScheduler;
        dependencies.programClockStepper = &clock;
        auto built = QCoro::waitFor(production::UnifiedProductionManager::create(dependencies));
        if (!built) {
            state.SkipWithError(built.error().description().c_str());
            return nullptr;
        }
        return std::move(built->manager);
    }

    platform::FakeCameraBackend cameras;
    platform::FakeAudioInputBackend audio;
    platform::ManualClock clock {1'000'000'000'000};
    platform::CameraCaptureHub hub {cameras, clock};
};

// Spins the main loop until `done`, delivering a frame of each camera on every turn.
void spinUntil(const std::function<bool()>& done, platform::FakeCameraBackend& cameras,
    const std::vector<std::string>& cameraIDs)
{
    while (!done()) {
        for (const std::string& id : cameraIDs)
            cameras.deliverFrames(id);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

void programCameraLoop(benchmark::State& state)
{
    CaptureWorld world;
    const auto built = world.buildManager(state);
    if (!built)
        return;
    auto& manager = *built;
    QCoro::waitFor(manager.switchProgram(cameraID));
    // The loop opens its capture after the switch returns: frames delivered before it runs are
    // nobody's, so the first picture is waited for with fresh frames.
    const platform::SharedTexture initial = manager.programCurrentTexture.get();
    spinUntil(
        [&] { return manager.programCurrentTexture.get() && manager.programCurrentTexture.get() != initial; },
        world.cameras, {cameraID});
    // A frame the loop drops is sent again after a second and counted, rather than waited for forever.
    double resent = 0;
    QTimer resend;
    resend.setInterval(1000);
    QObject::connect(&resend, &QTimer::timeout, [&] {
        ++resent;
        world.cameras.deliverFrames(cameraID);
    });
    // The fake camera draws and encodes each frame on this thread inside the delivery, where the hub
    // also converts it; that cost is reported apart from the loop's.
    double deliveryCpu = 0;
    const auto nextProgramPicture = [&] {
        const platform::SharedTexture before = manager.programCurrentTexture.get();
        const double deliveryStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        world.cameras.deliverFrames(cameraID);
        deliveryCpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - deliveryStart;
        resend.start();
        while (manager.programCurrentTexture.get() == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        resend.stop();
    };
    for (int warmUp = 0; warmUp < 5; ++warmUp)
        nextProgramPicture();
    resent = 0;
    deliveryCpu = 0;
    timeFrames(state, nextProgramPicture);
    const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["delivery cpu/frame"] = deliveryCpu / frames;
    state.counters["loop cpu/frame"] = state.counters["cpu/frame"] - deliveryCpu / frames;
    state.counters["resent"] = resent;
    QCoro::waitFor(manager.cleanup());
}
BENCHMARK(programCameraLoop)->Unit(benchmark::kMillisecond)->UseManualTime();

void reportTake(
    benchmark::State& state, std::chrono::steady_clock::time_point start, std::vector<double>& latencies)
{
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    latencies.push_back(seconds);
}

// The mean and median latency in seconds, and both in frame periods of the 30 fps sources.
void reportTakes(benchmark::State& state, std::vector<double> latencies)
{
    if (latencies.empty())
        return;
    const double mean = std::accumulate(latencies.begin(), latencies.end(), 0.0) / double(latencies.size());
    std::nth_element(
        latencies.begin(), latencies.begin() + std::ptrdiff_t(latencies.size() / 2), latencies.end());
    const double median = latencies[latencies.size() / 2];
    state.counters["latency"] = mean;
    state.counters["period"] = framePeriodSeconds;
    state.counters["frames"] = mean / framePeriodSeconds;
    state.counters["median frames"] = median / framePeriodSeconds;
}

void takeLatencyCamera(benchmark::State& state)
{
    CaptureWorld world;
    world.cameras.addCamera(platform::FakeCameraBackend::camera("other", "Other Camera"), false);
    const auto built = world.buildManager(state);
    if (!built)
        return;
    auto& manager = *built;
    auto& switcher = manager.previewProgramManager();
    const std::vector<std::string> ids {cameraID, "other"};
    spinUntil([&] { return manager.cameraFeedManager().activeFeeds->size() == 2; }, world.cameras, ids);
    switcher.setStudioModeEnabled(true);
    std::size_t next = 0;
    std::vector<double> latencies;
    for (auto _ : state) {
        const auto feed = manager.cameraFeedManager().activeFeeds->at(next++ % 2);
        switcher.loadToPreview(production::ContentSource::camera(feed));
        const platform::SharedTexture before = manager.programCurrentTexture.get();
        const auto start = std::chrono::steady_clock::now();
        switcher.take();
        spinUntil(
            [&] {
                return manager.selectedProgramCameraID.get() == feed->deviceInfo.deviceID
                    && manager.programCurrentTexture.get() && manager.programCurrentTexture.get() != before;
            },
            world.cameras, ids);
        reportTake(state, start, latencies);
    }
    reportTakes(state, std::move(latencies));
    QCoro::waitFor(manager.cleanup());
}
BENCHMARK(takeLatencyCamera)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void takeLatencyMedia(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString clip = folder.filePath(QStringLiteral("take.mp4"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        {"-y", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=s=1920x1080:r=30:d=10", "-c:v", "libx264",
            "-pix_fmt", "yuv420p", clip});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    CaptureWorld world;
    // Media plays in real time.
    const auto built = world.buildManager(state, &platform::QtScheduler::shared());
    if (!built)
        return;
    auto& manager = *built;
    auto& switcher = manager.previewProgramManager();
    switcher.setStudioModeEnabled(true);
    media::MediaFile file;
    file.name = QStringLiteral("take.mp4");
    file.url = QUrl::fromLocalFile(clip);
    file.fileType = media::MediaFileType::video;
    std::vector<double> latencies;
    for (auto _ : state) {
        switcher.loadToPreview(production::ContentSource::media(file));
        spinUntil([&] { return switcher.isPreviewPlaying.get() && switcher.previewTexture(); },
            world.cameras, {});
        const auto start = std::chrono::steady_clock::now();
        switcher.take();
        spinUntil([&] { return bool(switcher.programTexture()); }, world.cameras, {});
        reportTake(state, start, latencies);
    }
    reportTakes(state, std::move(latencies));
    switcher.cleanup();
}
BENCHMARK(takeLatencyMedia)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void libyuvNv12ToBgra(benchmark::State& state)
{
    const std::vector<uint8_t> nv12 = platform::FakeCameraPattern::encoded(
        platform::CameraPixelFormat::nv12VideoRange, frameWidth, frameHeight, 1);
    std::vector<uint8_t> bgra(std::size_t(frameWidth) * frameHeight * 4);
    const uint8_t* chroma = nv12.data() + std::size_t(frameWidth) * frameHeight;
    timeFrames(state, [&] {
        libyuv::NV12ToARGB(nv12.data(), frameWidth, chroma, frameWidth, bgra.data(), frameWidth * 4,
            frameWidth, frameHeight);
        benchmark::DoNotOptimize(bgra.data());
    });
}
BENCHMARK(libyuvNv12ToBgra)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
