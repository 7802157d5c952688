// The output transform of a 1080p program frame into a 1080p output, a box at 80 % turned by 15
// degrees: ours bilinear and nearest ("outputMappingComputeBilinear", "outputMappingComputeFast") beside
// OpenCV's warpAffine (linear and nearest) with the same affine map, on one core and on all cores.
// One core is one thread each (our rows on the caller alone, OpenCV with one thread); compare each pair
// by its time. Unturned: the whole 1080p frame onto a 720p screen, the second screen's usual case,
// beside OpenCV's resize, on one core and on all cores, each frame a different one of six pictures (more
// than the cache holds), as a live program's pictures are.
#include "FrameTiming.h"

#include "Output/OutputFrameRenderer.h"
#include "Output/OutputMappingKernel.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <random>
#include <vector>

using namespace tessaroy;

namespace {

constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;

struct Frames {
    Frames()
    {
        std::mt19937 random(1);
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < frameWidth * 4; ++x)
                input.ptr<std::uint8_t>(y)[x] = (x % 4 == 3) ? 255 : std::uint8_t(random());
        mapping.rotation = 15;
    }
    cv::Mat input = cv::Mat(frameHeight, frameWidth, CV_8UC4);
    cv::Mat output = cv::Mat(frameHeight, frameWidth, CV_8UC4);
    cv::Mat screen = cv::Mat(720, 1280, CV_8UC4);
    output::OutputMapping mapping {QPointF(0.1, 0.1), QSizeF(1, 1), 0, 0.8};
};

Frames& frames()
{
    static Frames f;
    return f;
}

void ours(benchmark::State& state, output::OutputMappingKernel::Filter filter, bool allCores)
{
    Frames& f = frames();
    const auto uniforms = output::OutputMappingUniforms::make(
        f.mapping, QSizeF(frameWidth, frameHeight), {frameWidth, frameHeight});
    const output::OutputMappingKernel::Plane input {f.input.data, f.input.step, frameWidth, frameHeight};
    const output::OutputMappingKernel::MutablePlane out {
        f.output.data, f.output.step, frameWidth, frameHeight};
    bench::secondsPerFrame(
        state, [&] { output::OutputMappingKernel::run(input, out, uniforms, filter, allCores); });
}

// Six live pictures, each another copy of the input.
const cv::Mat& livePicture(int turn)
{
    static const std::vector<cv::Mat> pictures = [] {
        std::vector<cv::Mat> made(6);
        for (cv::Mat& picture : made)
            picture = frames().input.clone();
        return made;
    }();
    return pictures[std::size_t(turn) % pictures.size()];
}

void oursUnturned(benchmark::State& state, bool allCores)
{
    Frames& f = frames();
    const auto uniforms = output::OutputMappingUniforms::make(
        output::OutputMapping(), QSizeF(f.screen.cols, f.screen.rows), {frameWidth, frameHeight});
    const output::OutputMappingKernel::MutablePlane out {
        f.screen.data, f.screen.step, f.screen.cols, f.screen.rows};
    int turn = 0;
    bench::secondsPerFrame(state, [&] {
        const cv::Mat& picture = livePicture(turn++);
        output::OutputMappingKernel::run({picture.data, picture.step, frameWidth, frameHeight}, out, uniforms,
            output::OutputMappingKernel::Filter::bilinear, allCores);
    });
}

void openCVResize(benchmark::State& state, bool allCores)
{
    const int threads = cv::getNumThreads();
    cv::setNumThreads(allCores ? -1 : 1);
    Frames& f = frames();
    int turn = 0;
    bench::secondsPerFrame(
        state, [&] { cv::resize(livePicture(turn++), f.screen, f.screen.size(), 0, 0, cv::INTER_LINEAR); });
    cv::setNumThreads(threads);
}

void openCV(benchmark::State& state, int interpolation, bool allCores)
{
    const int threads = cv::getNumThreads();
    cv::setNumThreads(allCores ? -1 : 1);
    Frames& f = frames();
    const QTransform t = output::OutputFrameRenderer::placement({frameWidth, frameHeight}, f.mapping);
    const cv::Mat affine = (cv::Mat_<double>(2, 3) << t.m11(), t.m21(), t.dx(), t.m12(), t.m22(), t.dy());
    bench::secondsPerFrame(state, [&] {
        cv::warpAffine(f.input, f.output, affine, f.output.size(), interpolation, cv::BORDER_CONSTANT,
            cv::Scalar(0, 0, 0, 255));
    });
    cv::setNumThreads(threads);
}

void BM_Ours_OneCore_Bilinear(benchmark::State& s)
{
    ours(s, output::OutputMappingKernel::Filter::bilinear, false);
}
void BM_OpenCV_OneCore_Linear(benchmark::State& s)
{
    openCV(s, cv::INTER_LINEAR, false);
}
void BM_Ours_OneCore_Fast(benchmark::State& s)
{
    ours(s, output::OutputMappingKernel::Filter::nearest, false);
}
void BM_OpenCV_OneCore_Nearest(benchmark::State& s)
{
    openCV(s, cv::INTER_NEAREST, false);
}
void BM_Ours_OneCore_Unturned(benchmark::State& s)
{
    oursUnturned(s, false);
}
void BM_OpenCV_OneCore_Resize(benchmark::State& s)
{
    openCVResize(s, false);
}
void BM_Ours_AllCores_Unturned(benchmark::State& s)
{
    oursUnturned(s, true);
}
void BM_OpenCV_AllCores_Resize(benchmark::State& s)
{
    openCVResize(s, true);
}
void BM_Ours_AllCores_Bilinear(benchmark::State& s)
{
    ours(s, output::OutputMappingKernel::Filter::bilinear, true);
}
void BM_OpenCV_AllCores_Linear(benchmark::State& s)
{
    openCV(s, cv::INTER_LINEAR, true);
}

} // namespace

BENCHMARK(BM_Ours_OneCore_Bilinear)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_OpenCV_OneCore_Linear)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ours_OneCore_Fast)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_OpenCV_OneCore_Nearest)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ours_OneCore_Unturned)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_OpenCV_OneCore_Resize)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ours_AllCores_Unturned)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_OpenCV_AllCores_Resize)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ours_AllCores_Bilinear)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_OpenCV_AllCores_Linear)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
