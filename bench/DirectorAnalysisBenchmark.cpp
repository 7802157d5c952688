// The director's analysis of 1080p frames (grey copy scaled to 480 wide, people under HOG's window
// there looked for on one 960 wide too, HOG people and Haar faces
// on their own thread once every OpenCvPeopleAndFacesDetector::defaultDetectionInterval frames of a
// stream, the box tracker following what they found on the frames between) beside OpenCV's same detectors on
// every full-size frame. The pictures are two photographs from Debian's opencv-doc package scaled up to 1920
// x 1080, taken in turn as one stream. Cost is the process's CPU time, all OpenCV threads included:
// `four_sources_at_15fps_cores` is the share of one core that four sources analysed 15 times a second take,
// `cpu_ms_per_frame` one frame's, and `ratio_to_full_size` ours against the peer's CPU time per frame.
//
// `DirectorFourSourcesLive` runs the director itself for ten seconds of wall time on four 1080p
// sources of people, each publishing 30 frames a second: basketball1.png, basketball2.png and
// messi5.jpg as stills and the walkers of vtest.avi as a moving picture. `cores` is the process's
// CPU time over the wall time, all threads included, with OpenCV's threads bounded as the director
// bounds them (`opencv_threads`); `analyses_per_source_per_second` is what each source got.
#include "Director/DirectorViewModel.h"
#include "Platform/Vision/FaceDetector.h"
#include "Platform/Vision/PeopleAndFaces.h"
#include "RunBenchmarks.h"
#include "Support/OpenCvDocPictures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <qcoro/qcorotask.h>

#include <array>
#include <chrono>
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
        // Frames come here faster than a camera's: each detection comes in before the next frame, so
        // the detections keep their share of the frames whatever they take.
        detector.awaitDetection();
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

cv::Mat fullHd(const cv::Mat& picture)
{
    cv::Mat scaled;
    cv::resize(picture, scaled, cv::Size(1920, 1080));
    return scaled;
}

// One source's frames in 1080p: a photograph, or the first seconds of the walkers' clip.
std::vector<platform::SharedPixelBuffer> sourceFrames(const char* name)
{
    std::vector<platform::SharedPixelBuffer> frames;
    if (QByteArray(name).endsWith(".avi")) {
        cv::VideoCapture clip("/usr/share/doc/opencv-doc/examples/data/" + std::string(name));
        cv::Mat picture;
        while (frames.size() < 90 && clip.read(picture))
            frames.push_back(test::bgraFrameOf(fullHd(picture)));
        return frames;
    }
    const cv::Mat photo = test::openCvDocPicture(name);
    if (!photo.empty())
        frames.push_back(test::bgraFrameOf(fullHd(photo)));
    return frames;
}

void DirectorFourSourcesLive(benchmark::State& state)
{
    constexpr std::array names {"basketball1.png", "basketball2.png", "messi5.jpg", "vtest.avi"};
    std::vector<std::vector<platform::SharedPixelBuffer>> sources;
    for (const char* name : names) {
        sources.push_back(sourceFrames(name));
        if (sources.back().empty()) {
            state.SkipWithError("opencv-doc is not installed, or its clip cannot be read");
            return;
        }
    }
    director::DirectorViewModel director;
    QCoro::waitFor(director.start());
    constexpr auto seconds = std::chrono::seconds(10);
    double cpuSeconds = 0;
    double wallSeconds = 0;
    std::uint64_t frame = 0;
    for (auto _ : state) {
        QTimer frames;
        frames.setTimerType(Qt::PreciseTimer);
        QObject::connect(&frames, &QTimer::timeout, [&] {
            ++frame;
            for (std::size_t source = 0; source < sources.size(); ++source) {
                const auto& pictures = sources[source];
                director.publishFrame(QStringLiteral("camera-%1").arg(source),
                    pictures[frame % pictures.size()], platform::MediaTime::zero(), frame);
            }
        });
        QEventLoop running;
        QTimer::singleShot(seconds, &running, &QEventLoop::quit);
        QElapsedTimer wall;
        wall.start();
        const double started = processCpuSeconds();
        frames.start(std::chrono::milliseconds(33));
        running.exec();
        frames.stop();
        cpuSeconds += processCpuSeconds() - started;
        wallSeconds += double(wall.nsecsElapsed()) / 1e9;
    }
    const director::TrackerMetrics metrics = QCoro::waitFor(director.trackerMetrics());
    const director::FrameBusStats bus = director.frameBusStats();
    std::uint64_t dropped = 0;
    for (const std::uint64_t count : bus.framesDroppedBySource)
        dropped += count;
    state.counters["published_per_source_per_second"]
        = double(bus.totalFramesPublished) / double(sources.size()) / wallSeconds;
    state.counters["dropped_unread_per_source_per_second"]
        = double(dropped) / double(sources.size()) / wallSeconds;
    QCoro::waitFor(director.stop());
    state.counters["cores"] = cpuSeconds / wallSeconds;
    state.counters["opencv_threads"] = cv::getNumThreads();
    state.counters["analyses_per_source_per_second"]
        = double(metrics.totalFramesProcessed) / double(sources.size()) / wallSeconds;
    state.counters["measured_rate_per_source"] = metrics.analysisRate.value_or(0);
    state.counters["cpu_ms_per_analysis"]
        = cpuSeconds * 1000 / double(std::max<std::uint64_t>(1, metrics.totalFramesProcessed));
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
BENCHMARK(DirectorFourSourcesLive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
