// The studio viewport at 1600×900 showing the "News Studio" stage with one live LED wall whose
// picture changes every frame, while the camera orbits continuously: each frame is one orbit
// step, one feed tick and one picture drawn at once on the viewport's render thread, the main thread
// waiting for it; once alone and
// once with the program on one of the stage's cameras, drawn at 1080p and 30 frames a second on its
// render thread meanwhile ("program_fps": the pictures it delivered). Beside them the peer, the
// offscreen stage renderer drawing the same stage from the same camera into a pooled buffer. Counters:
// milliseconds per frame ("ms") and the main thread's CPU at 30 frames a second
// ("main_thread_cores_at_30fps", 1 = the main thread always busy). Needs an X display: run under
// scripts/with-xvfb with LIBGL_ALWAYS_SOFTWARE=1.
#include "CoreLimit.h"
#include "LiveNewsStage.h"
#include "RunBenchmarks.h"

#include "Views/VirtualProduction/Viewport/Viewport3DView.h"
#include "Views/VirtualProduction/VirtualProductionState.h"

#include "Platform/Scene/SceneRenderer.h"
#include "Studio/Transform/TransformController.h"
#include "Studio/VirtualCameraFrameSource.h"
#include "Studio/VirtualStudioManager.h"

#include <QApplication>

#include <chrono>
#include <ctime>

namespace {

using namespace tessaroy;

constexpr int viewportWidth = 1600;
constexpr int viewportHeight = 900;
constexpr int programWidth = 1920;
constexpr int programHeight = 1080;

double mainThreadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

template<typename Frame>
void measureViewportFrames(benchmark::State& state, int cores, Frame&& frame)
{
    bench::CoreLimit limit(cores);
    frame();
    double wall = 0;
    const double cpuStart = mainThreadCpuSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        wall += seconds;
    }
    const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ms"] = wall / frames * 1000;
    state.counters["main_thread_cores_at_30fps"] = (mainThreadCpuSeconds() - cpuStart) / frames * 30;
}

void orbitingViewport(benchmark::State& state, int cores, bool programOnStageCamera)
{
    bench::LiveNewsStage news;
    views::VirtualProductionState screenState;
    studio::TransformController transform;
    views::Viewport3DView viewport(news.stage, screenState, transform);
    viewport.resize(viewportWidth, viewportHeight);
    viewport.show();
    QCoreApplication::processEvents();
    std::unique_ptr<studio::VirtualCameraFrameSource> program;
    if (programOnStageCamera) {
        auto made = studio::VirtualCameraFrameSource::make(news.stage, programWidth, programHeight);
        if (!made) {
            state.SkipWithError(("no GL context: " + made.error().toStdString()).c_str());
            return;
        }
        program = std::move(*made);
        program->currentCamera = news.stage.virtualCameras->at(1);
        program->startVirtualStream(30);
    }
    const auto started = std::chrono::steady_clock::now();
    const std::uint64_t programBefore = program ? program->renderedFrameCount() : 0;
    measureViewportFrames(state, cores, [&] {
        viewport.rig().orbit(2, 0);
        news.nextPicture();
        benchmark::DoNotOptimize(viewport.grabFramebuffer());
        // The program's timer and the snapshots it takes run on this thread's loop.
        QCoreApplication::processEvents();
    });
    if (!program)
        return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    state.counters["program_fps"] = double(program->renderedFrameCount() - programBefore) / seconds;
    program->stopVirtualStream();
}

void offscreenPeer(benchmark::State& state, int cores)
{
    bench::LiveNewsStage news;
    auto renderer = platform::SceneRenderer::make(viewportWidth, viewportHeight);
    if (!renderer) {
        state.SkipWithError(
            ("no GL context: " + std::string(platform::virtualCameraRenderErrorText(renderer.error())))
                .c_str());
        return;
    }
    views::ViewportCameraRig rig(news.stage.scene());
    measureViewportFrames(state, cores, [&] {
        rig.orbit(2, 0);
        news.nextPicture();
        benchmark::DoNotOptimize((*renderer)->render(news.stage.scene(), rig.cameraNode()));
    });
}

void BM_Viewport_NewsStudioOrbiting_TwoCores(benchmark::State& state)
{
    orbitingViewport(state, 2, false);
}
void BM_Viewport_NewsStudioOrbiting_OneCore(benchmark::State& state)
{
    orbitingViewport(state, 1, false);
}
void BM_Viewport_NewsStudioOrbiting_ProgramOnStageCamera_TwoCores(benchmark::State& state)
{
    orbitingViewport(state, 2, true);
}
void BM_Viewport_PeerOffscreenRenderer_TwoCores(benchmark::State& state)
{
    offscreenPeer(state, 2);
}
void BM_Viewport_PeerOffscreenRenderer_OneCore(benchmark::State& state)
{
    offscreenPeer(state, 1);
}

} // namespace

BENCHMARK(BM_Viewport_NewsStudioOrbiting_TwoCores)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Viewport_NewsStudioOrbiting_OneCore)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Viewport_NewsStudioOrbiting_ProgramOnStageCamera_TwoCores)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_Viewport_PeerOffscreenRenderer_TwoCores)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Viewport_PeerOffscreenRenderer_OneCore)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
