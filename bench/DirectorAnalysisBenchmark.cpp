// The director's analysis of 1080p frames (grey copy scaled to 480 wide, HOG people and Haar faces
// once every OpenCvPeopleAndFacesDetector::defaultDetectionInterval frames of a stream, KCF
// following what they found on the frames between) beside OpenCV's same detectors on every
// full-size frame. The pictures are two photographs from Debian's opencv-doc package scaled up
// to 1920 x 1080, taken in turn as one stream. Cost is the process's CPU time, all OpenCV
// threads included: `four_sources_at_15fps_cores` is the share of one core that four sources
// analysed 15 times a second take, `cpu_ms_per_frame` one frame's, and `ratio_to_full_size` ours
// against the peer's CPU time per frame.
#include "Platform/Vision/FaceDetector.h"
#include "Platform/Vision/PeopleAndFaces.h"
#include "RunBenchmarks.h"
#include "Support/OpenCvDocPictures.h"

#include <QCoreApplication>

#include <opencv2/imgproc.hpp>

#include <ctime>
#include <vector>

namespace {

using namespace tessaroy;

double processCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

std::vector<cv::Mat> fullHdPhotographs()
{
    std::vector<cv::Mat> photos;
    for (const char* name : {"basketball1.png", "basketball2.png"}) {
        const cv::Mat photo = test::openCvDocPicture(name);
        if (photo.empty())
            return {};
        cv::Mat scaled;
        cv::resize(photo, scaled, cv::Size(1920, 1080));
        photos.push_back(scaled);
    }
    return photos;
}

// The peer: both detectors with their defaults on the full-size grey frame.
struct FullSizeOpenCv {
    cv::HOGDescriptor hog;
    cv::CascadeClassifier faces {platform::FaceDetector::defaultCascadePath().toStdString()};

    FullSizeOpenCv() { hog.setSVMDetector(cv::HOGDescriptor::getDefaultPeopleDetector()); }

    void analyse(const cv::Mat& photo)
    {
        cv::Mat grey;
        cv::cvtColor(photo, grey, cv::COLOR_BGR2GRAY);
        std::vector<cv::Rect> people;
        std::vector<cv::Rect> found;
        hog.detectMultiScale(grey, people);
        faces.detectMultiScale(grey, found, 1.1, 3);
        benchmark::DoNotOptimize(people.data());
        benchmark::DoNotOptimize(found.data());
    }
};

double peerCpuSecondsPerFrame(const std::vector<cv::Mat>& photos)
{
    FullSizeOpenCv peer;
    const double started = processCpuSeconds();
    for (const cv::Mat& photo : photos)
        peer.analyse(photo);
    return (processCpuSeconds() - started) / double(photos.size());
}

void analyseStream(benchmark::State& state, int detectionInterval)
{
    const std::vector<cv::Mat> photos = fullHdPhotographs();
    if (photos.empty()) {
        state.SkipWithError("opencv-doc is not installed");
        return;
    }
    std::vector<platform::SharedPixelBuffer> frames;
    for (const cv::Mat& photo : photos)
        frames.push_back(test::bgraFrameOf(photo));
    const double peer = peerCpuSecondsPerFrame(photos);
    platform::OpenCvPeopleAndFacesDetector detector {detectionInterval};
    std::size_t next = 0;
    const double started = processCpuSeconds();
    for (auto _ : state) {
        benchmark::DoNotOptimize(detector.detect(*frames[next], QStringLiteral("camera")));
        next = (next + 1) % frames.size();
    }
    const double perFrame = (processCpuSeconds() - started) / double(state.iterations());
    state.counters["cpu_ms_per_frame"] = perFrame * 1000;
    state.counters["four_sources_at_15fps_cores"] = perFrame * 4 * 15;
    state.counters["ratio_to_full_size"] = perFrame / peer;
}

// What a stream costs as the director runs it.
void DirectorAnalysisPerFrame(benchmark::State& state)
{
    analyseStream(state, platform::OpenCvPeopleAndFacesDetector::defaultDetectionInterval);
}

// The detectors alone, on every frame: what following between detections saves.
void DirectorDetectionEveryFrame(benchmark::State& state)
{
    analyseStream(state, 1);
}

void OpenCvFullSizePerFrame(benchmark::State& state)
{
    const std::vector<cv::Mat> photos = fullHdPhotographs();
    if (photos.empty()) {
        state.SkipWithError("opencv-doc is not installed");
        return;
    }
    FullSizeOpenCv peer;
    std::size_t next = 0;
    for (auto _ : state) {
        peer.analyse(photos[next]);
        next = (next + 1) % photos.size();
    }
}

} // namespace

// Whole detection cycles, so each run averages the detections and the frames between.
BENCHMARK(DirectorAnalysisPerFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10 * tessaroy::platform::OpenCvPeopleAndFacesDetector::defaultDetectionInterval);
BENCHMARK(DirectorDetectionEveryFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(OpenCvFullSizePerFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
