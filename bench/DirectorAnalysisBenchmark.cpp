// The director's analysis of one 1080p frame (grey copy scaled to 640 wide, HOG people, Haar
// faces) beside OpenCV's same detectors on the full-size frame. The picture is a photograph from
// Debian's opencv-doc package scaled up to 1920 x 1080. `four_sources_at_15fps_cores` is the share
// of one core that four sources analysed 15 times a second would take.
#include "Platform/Vision/PeopleAndFaces.h"
#include "RunBenchmarks.h"

#include <QCoreApplication>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>

namespace {

using namespace tessaroy;

cv::Mat fullHdPhotograph()
{
    const cv::Mat photo
        = cv::imread("/usr/share/doc/opencv-doc/examples/data/basketball1.png", cv::IMREAD_COLOR);
    cv::Mat scaled;
    if (!photo.empty())
        cv::resize(photo, scaled, cv::Size(1920, 1080));
    return scaled;
}

platform::SharedPixelBuffer bgraFrame(const cv::Mat& bgr)
{
    auto buffer = platform::PixelBuffer::make(platform::PixelBufferFormat::bgra8, bgr.cols, bgr.rows).value();
    const auto plane = buffer->mutablePlane(0);
    cv::Mat bgra(plane.height, plane.width, CV_8UC4, plane.data, plane.bytesPerRow);
    cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
    return buffer;
}

void DirectorAnalysisPerFrame(benchmark::State& state)
{
    const cv::Mat photo = fullHdPhotograph();
    if (photo.empty()) {
        state.SkipWithError("opencv-doc is not installed");
        return;
    }
    const auto frame = bgraFrame(photo);
    platform::OpenCvPeopleAndFacesDetector detector;
    double seconds = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(detector.detect(*frame));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    const double perFrame = seconds / double(state.iterations());
    state.counters["four_sources_at_15fps_cores"] = perFrame * 4 * 15;
}

void OpenCvFullSizePerFrame(benchmark::State& state)
{
    const cv::Mat photo = fullHdPhotograph();
    if (photo.empty()) {
        state.SkipWithError("opencv-doc is not installed");
        return;
    }
    cv::HOGDescriptor hog;
    hog.setSVMDetector(cv::HOGDescriptor::getDefaultPeopleDetector());
    cv::CascadeClassifier faces(platform::FaceDetector::defaultCascadePath().toStdString());
    for (auto _ : state) {
        cv::Mat grey;
        cv::cvtColor(photo, grey, cv::COLOR_BGR2GRAY);
        std::vector<cv::Rect> people;
        std::vector<cv::Rect> found;
        hog.detectMultiScale(grey, people);
        faces.detectMultiScale(grey, found, 1.1, 3);
        benchmark::DoNotOptimize(people.data());
        benchmark::DoNotOptimize(found.data());
    }
}

} // namespace

BENCHMARK(DirectorAnalysisPerFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(OpenCvFullSizePerFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
