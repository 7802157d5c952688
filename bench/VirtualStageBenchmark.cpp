// The "News Studio" stage drawn offscreen at 1080p from its main camera, its LED wall showing a live
// feed whose picture changes every frame, as a virtual camera on program draws it; beside the peer,
// the same renderer drawing one lit box (the floor of a frame: the pass and the read-back into a
// pooled buffer). Mesa draws without a GPU: on two cores and on one. Counters: milliseconds per
// frame ("ms"), and the CPU the process spends at 30 frames a second ("cores_at_30fps", 1 = one
// core busy). Beside them, the same stage as a camera on program runs it: a frame source drawing
// on its render thread at 30 frames a second while the wall's picture changes 30 times a second,
// one second of the show per iteration, with the pictures it delivered ("fps"), the CPU of the
// whole process ("cores") and of the main thread alone ("main_thread_cores"), which only takes
// the snapshots. The same again with the program recorded as it goes: each 1/30 s the newest
// picture goes to the recorder, as the program's does, with the pictures recorded a second
// ("recorded_fps") beside the rest. Needs an X display: run under scripts/with-xvfb.
#include "CoreLimit.h"
#include "LiveNewsStage.h"
#include "RunBenchmarks.h"

#include "Recording/ProgramRecorder.h"
#include "Recording/RecordingFixture.h"

#include "Platform/Scene/SceneRenderer.h"
#include "Studio/VirtualCameraFrameSource.h"
#include "Studio/VirtualStudioManager.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <ctime>

namespace {

using namespace tessaroy;

constexpr int stageWidth = 1920;
constexpr int stageHeight = 1080;

double cpuSeconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double processCpuSeconds()
{
    return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

// Renders `frame` once per iteration and reports the counters.
template<typename Frame>
void measureStageFrames(benchmark::State& state, int cores, Frame&& frame)
{
    bench::CoreLimit limit(cores);
    auto renderer = platform::SceneRenderer::make(stageWidth, stageHeight);
    if (!renderer) {
        state.SkipWithError(
            ("no GL context: " + std::string(platform::virtualCameraRenderErrorText(renderer.error())))
                .c_str());
        return;
    }
    frame(**renderer);
    double wall = 0;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame(**renderer);
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        wall += seconds;
    }
    const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ms"] = wall / frames * 1000;
    state.counters["cores_at_30fps"] = (processCpuSeconds() - cpuStart) / frames * 30;
}

void newsStage(benchmark::State& state, int cores)
{
    bench::LiveNewsStage set;
    const auto camera = set.stage.virtualCameras->at(1);
    measureStageFrames(state, cores, [&](platform::SceneRenderer& renderer) {
        // A new camera picture every frame: the wall's texture is uploaded each time.
        set.nextPicture();
        benchmark::DoNotOptimize(renderer.render(set.stage.scene(), camera->node));
    });
}

void onProgram(benchmark::State& state, bool recorded)
{
    bench::LiveNewsStage set;
    auto source = studio::VirtualCameraFrameSource::make(set.stage, stageWidth, stageHeight);
    if (!source) {
        state.SkipWithError(("no GL context: " + source.error().toStdString()).c_str());
        return;
    }
    (*source)->currentCamera = set.stage.virtualCameras->at(1);
    // The camera's pictures, as its feed brings them, and the wall taking each.
    QTimer camera;
    camera.setTimerType(Qt::PreciseTimer);
    QObject::connect(&camera, &QTimer::timeout, [&] { set.nextPicture(); });
    camera.start(33);
    QTemporaryDir folder;
    recording::ProgramRecorder recorder;
    QTimer program;
    program.setTimerType(Qt::PreciseTimer);
    if (recorded) {
        if (!recorder.start(
                folder.filePath(QStringLiteral("program.mov")), recording::RecordingContainer::mov)) {
            state.SkipWithError("the recorder did not start");
            return;
        }
        const auto startedAt = std::chrono::steady_clock::now();
        QObject::connect(&program, &QTimer::timeout, [&] {
            const platform::SharedPixelBuffer frame = (*source)->latestFrame();
            if (!frame)
                return;
            auto picture = platform::Texture::wrapPlane(frame, 0, platform::PixelFormat::bgra8Unorm);
            if (picture)
                recorder.appendVideoPixelBuffer(*picture,
                    std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now() - startedAt)
                        .count());
        });
        program.start(33);
    }
    (*source)->startVirtualStream(30);
    const std::uint64_t framesBefore = (*source)->renderedFrameCount();
    const double cpuStart = processCpuSeconds();
    const double mainStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    double elapsed = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QEventLoop second;
        QTimer::singleShot(1000, &second, &QEventLoop::quit);
        second.exec();
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        elapsed += seconds;
    }
    const double shown = std::max(elapsed, 1e-9);
    state.counters["fps"] = double((*source)->renderedFrameCount() - framesBefore) / shown;
    state.counters["cores"] = (processCpuSeconds() - cpuStart) / shown;
    state.counters["main_thread_cores"] = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart) / shown;
    state.counters["dropped"] = double((*source)->droppedFrameCount());
    (*source)->stopVirtualStream();
    if (recorded) {
        program.stop();
        state.counters["recorded_fps"] = double(recorder.statistics().totalVideoFramesWritten) / shown;
        if (!test::stopAndWait(recorder))
            state.SkipWithError("the recording failed");
    }
}

void BM_VirtualStage_NewsStudio_OnProgramOffTheMainThread(benchmark::State& state)
{
    onProgram(state, false);
}
void BM_VirtualStage_NewsStudio_OnProgramWhileRecording(benchmark::State& state)
{
    onProgram(state, true);
}

void litBox(benchmark::State& state, int cores)
{
    platform::SceneNode root;
    auto box = platform::SceneGeometry::box(1, 1, 1, 0);
    platform::SceneNode boxNode;
    boxNode.setGeometry(box);
    root.addChild(boxNode);
    platform::SceneNode light;
    light.setLight(platform::SceneLight {.kind = platform::SceneLight::Kind::ambient});
    root.addChild(light);
    platform::SceneNode camera;
    camera.setCamera(platform::SceneCamera {});
    camera.setPosition({0, 0, 4});
    root.addChild(camera);
    measureStageFrames(state, cores,
        [&](platform::SceneRenderer& renderer) { benchmark::DoNotOptimize(renderer.render(root, camera)); });
}

void BM_VirtualStage_NewsStudio_TwoCores(benchmark::State& state)
{
    newsStage(state, 2);
}
void BM_VirtualStage_NewsStudio_OneCore(benchmark::State& state)
{
    newsStage(state, 1);
}
void BM_VirtualStage_PeerLitBox_TwoCores(benchmark::State& state)
{
    litBox(state, 2);
}
void BM_VirtualStage_PeerLitBox_OneCore(benchmark::State& state)
{
    litBox(state, 1);
}

} // namespace

BENCHMARK(BM_VirtualStage_NewsStudio_TwoCores)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_VirtualStage_NewsStudio_OneCore)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_VirtualStage_NewsStudio_OnProgramOffTheMainThread)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_VirtualStage_NewsStudio_OnProgramWhileRecording)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_VirtualStage_PeerLitBox_TwoCores)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_VirtualStage_PeerLitBox_OneCore)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
