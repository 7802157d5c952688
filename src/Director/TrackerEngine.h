// The director's eyes: takes frames from the frame bus, analyses each source at most 15 times a
// second for people and faces, raises a person's confidence when a face's centre lies in its box,
// and hands every analysed frame's subjects to the registry. A frame whose analysis throws is logged
// and counted, and the next frame is analysed as usual. Detection runs where the engine
// lives, the director's worker, never on a capture, render or main thread. Confined to that worker.
#pragma once

#include "Director/FrameBus.h"
#include "Director/SubjectRegistry.h"
#include "Platform/Log/Logger.h"
#include "Platform/Log/Signpost.h"
#include "Platform/Vision/PeopleAndFaces.h"

#include <QHash>

#include <deque>
#include <memory>
#include <optional>

namespace tessaroy::director {

struct TrackerMetrics {
    bool isRunning = false;
    std::uint64_t totalFramesProcessed = 0;
    std::uint64_t totalDetections = 0;
    double averageProcessingTime = 0;
    // Analyses a second of each source over the last seconds; none until two analyses were timed.
    std::optional<double> analysisRate;
    // Frames whose analysis failed, and what the last failure said.
    std::uint64_t failedFrames = 0;
    std::optional<QString> lastError;
};

class TrackerEngine {
public:
    static constexpr double defaultTargetFPS = 15;

    TrackerEngine(SubjectRegistry& registry, FrameBus& frameBus,
        std::unique_ptr<platform::PeopleAndFacesDetector> detector, const platform::WallClock& clock);
    ~TrackerEngine();
    TrackerEngine(const TrackerEngine&) = delete;
    TrackerEngine& operator=(const TrackerEngine&) = delete;

    // Subscribes to the bus; nothing when running.
    void start(FrameBus::SourceFilter sources = std::nullopt);
    void stop();
    bool isRunning() const { return subscription_.has_value(); }
    // Minimum detector confidence of a subject.
    void configure(std::optional<double> targetFPS, std::optional<float> confidenceThreshold);
    // A source that is gone: its throttle and what the detector kept of it go too.
    void forgetSource(const QString& sourceID);
    TrackerMetrics metrics() const;

    // One analysis when the source's last admitted frame is at least 1/targetFPS old.
    void processFrameThrottled(const CVFrame& frame);
    // People first, then the faces that lie in no person's box.
    static QList<Subject> mergeDetections(const QList<Subject>& persons, const QList<Subject>& faces);

private:
    QCoro::Task<> receiveLoop(std::shared_ptr<FrameBus::Mailbox> mailbox);
    void processFrame(const CVFrame& frame);
    // Keeps the analyses of the last rate window, this one included.
    void recordAnalysis(const CVFrame& frame);
    QList<Subject> subjectsFrom(const std::vector<platform::VisionDetection>& found, const QString& label,
        const QString& sourceID) const;

    SubjectRegistry& registry_;
    FrameBus& frameBus_;
    std::unique_ptr<platform::PeopleAndFacesDetector> detector_;
    const platform::WallClock& clock_;
    platform::Signpost signpost_;
    platform::Logger log_;
    std::optional<FrameBus::Subscription> subscription_;
    double minInterval_ = 1 / defaultTargetFPS;
    double targetFPS_ = defaultTargetFPS;
    float confidenceThreshold_ = 0.5f;
    // Wall-clock seconds of each source's last analysis slot.
    QHash<QString, double> lastProcessedTime_;
    std::deque<double> processingTimes_;
    // When each recent analysis began, and of which source.
    std::deque<std::pair<QDateTime, QString>> recentAnalyses_;
    std::uint64_t failedFrames_ = 0;
    std::optional<QString> lastError_;
    std::uint64_t totalFramesProcessed_ = 0;
    std::uint64_t totalDetections_ = 0;
};

} // namespace tessaroy::director
