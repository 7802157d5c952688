// The "News Studio" stage drawn offscreen at 1080p from its main camera, its LED wall showing a live
// feed whose picture changes every frame, as a virtual camera on program draws it; beside the peer,
// the same renderer drawing one lit box (the floor of a frame: the pass and the read-back into a
// pooled buffer). Mesa draws without a GPU: on two cores and on one. Counters: milliseconds per
// frame ("ms"), and the CPU the process spends at 30 frames a second ("cores_at_30fps", 1 = one
// core busy). Needs an X display: run under scripts/with-xvfb.
#include "CoreLimit.h"
#include "RunBenchmarks.h"
#include "Support/ConnectedFeed.h"

#include "Platform/Scene/SceneRenderer.h"
#include "Production/StudioTemplateStage.h"
#include "Studio/VirtualStudioManager.h"

#include <QGuiApplication>
#include <QImage>

#include <ctime>

namespace {

using namespace tessaroy;

constexpr int stageWidth = 1920;
constexpr int stageHeight = 1080;

double processCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Renders `frame` once per iteration and reports the counters.
template<typename Frame>
void measureStageFrames(benchmark::State& state, int cores, Frame&& frame)
{
    bench::CoreLimit limit(cores);
    auto renderer = platform::SceneRenderer::make(stageWidth, stageHeight);
    if (!renderer) {
        state.SkipWithError(("no GL context: " + renderer.error().toStdString()).c_str());
        return;
    }
    frame(**renderer);
    double wall = 0;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame(**renderer);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        wall += seconds;
    }
    const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ms"] = wall / frames * 1000;
    state.counters["cores_at_30fps"] = (processCpuSeconds() - cpuStart) / frames * 30;
}

void newsStage(benchmark::State& state, int cores)
{
    studio::VirtualStudioManager stage;
    production::buildTemplateStage(production::StudioTemplate::news, stage);
    const auto wall = stage.studioObjects->front();
    auto feed = test::connectedFeed("bench");
    stage.startLEDWallFeed(wall, feed);
    const auto camera = stage.virtualCameras->at(1);
    QImage pictures[2] {QImage(1280, 720, QImage::Format_ARGB32), QImage(1280, 720, QImage::Format_ARGB32)};
    pictures[0].fill(Qt::red);
    pictures[1].fill(Qt::blue);
    int turn = 0;
    measureStageFrames(state, cores, [&](platform::SceneRenderer& renderer) {
        // A new camera picture every frame: the wall's texture is uploaded each time.
        feed->previewImage = pictures[turn++ % 2];
        stage.feedLoopOf(wall)->tick();
        benchmark::DoNotOptimize(renderer.render(stage.scene(), camera->node));
    });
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
    measureStageFrames(state, cores, [&](platform::SceneRenderer& renderer) {
        benchmark::DoNotOptimize(renderer.render(root, camera));
    });
}

void BM_VirtualStage_NewsStudio_TwoCores(benchmark::State& state) { newsStage(state, 2); }
void BM_VirtualStage_NewsStudio_OneCore(benchmark::State& state) { newsStage(state, 1); }
void BM_VirtualStage_PeerLitBox_TwoCores(benchmark::State& state) { litBox(state, 2); }
void BM_VirtualStage_PeerLitBox_OneCore(benchmark::State& state) { litBox(state, 1); }

} // namespace

BENCHMARK(BM_VirtualStage_NewsStudio_TwoCores)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_VirtualStage_NewsStudio_OneCore)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_VirtualStage_PeerLitBox_TwoCores)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_VirtualStage_PeerLitBox_OneCore)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
