// The director's eyes: takes frames from the frame bus, analyses each source at most 15 times a
// second and hands every analysed frame's subjects to the registry. What an analysis looks for is
// the mode: people, faces, both (a face's centre in a person's box raises the person's confidence),
// or only the tracked objects. Objects are tracked from a box started by hand, or from what the
// last detection on the source found once the mode turns to tracking; a track follows its own
// source only and ends when lost, stopped or cleared, and at stop. A frame whose analysis throws is
// logged and counted, and the next frame is analysed as usual. A picture taken more than
// followSpanNanoseconds after its source's last analysed one is looked at afresh, not followed on
// from it. The analysis runs where the engine lives, the director's worker, never on a capture,
// render or main thread; the detector may look for people on a thread of its own. After each analysed
// frame's subjects reached the registry its listener hears of it. Confined to that worker.
#pragma once

#include "Director/FrameBus.h"
#include "Director/SubjectRegistry.h"
#include "Platform/Log/Logger.h"
#include "Platform/Log/Signpost.h"
#include "Platform/Vision/ObjectTracks.h"
#include "Platform/Vision/PeopleAndFaces.h"

#include <QHash>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace tessaroy::director {

enum class TrackingMode { personDetection, objectTracking, faceDetection, combined };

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
    qsizetype activeTrackingCount = 0;
    TrackingMode mode = TrackingMode::combined;
};

class TrackerEngine {
public:
    static constexpr double defaultTargetFPS = 15;
    // The least detector confidence of a subject, and so of a drawn box, unless configured.
    static constexpr float defaultConfidenceThreshold = 0.5f;
    // About how far a walking person gets out of a followed box's search margin.
    static constexpr std::uint64_t followSpanNanoseconds = 400'000'000;

    TrackerEngine(SubjectRegistry& registry, FrameBus& frameBus,
        std::unique_ptr<platform::PeopleAndFacesDetector> detector, const platform::WallClock& clock);
    ~TrackerEngine();
    TrackerEngine(const TrackerEngine&) = delete;
    TrackerEngine& operator=(const TrackerEngine&) = delete;

    // Subscribes to the bus; nothing when running.
    void start(FrameBus::SourceFilter sources = std::nullopt);
    void stop();
    bool isRunning() const { return subscription_.has_value(); }
    // Each value given replaces its setting; a new rate applies from the next start. The threshold is
    // the minimum detector confidence of a subject.
    void configure(std::optional<TrackingMode> mode, std::optional<double> targetFPS,
        std::optional<float> confidenceThreshold);
    TrackingMode mode() const { return mode_; }
    // A track of the box (normalised, origin bottom left) on the source, from its next frame.
    QUuid startTracking(const QRectF& boundingBox, const QString& sourceID);
    // An id not tracked changes nothing.
    void stopTracking(const QUuid& trackID);
    void clearTracking();
    // A source that is gone: its throttle and what the detector kept of it go too.
    void forgetSource(const QString& sourceID);
    TrackerMetrics metrics() const;

    // One analysis when the source's last admitted frame is at least 1/targetFPS old.
    void processFrameThrottled(const CVFrame& frame);
    // Called on the worker after each analysed frame; replaces any listener before.
    void setAnalysisListener(std::function<void()> listener) { analysisListener_ = std::move(listener); }
    // People first, then the faces that lie in no person's box.
    static QList<Subject> mergeDetections(const QList<Subject>& persons, const QList<Subject>& faces);

private:
    QCoro::Task<> receiveLoop(std::shared_ptr<FrameBus::Mailbox> mailbox);
    void processFrame(const CVFrame& frame);
    // Keeps the analyses of the last rate window, this one included.
    void recordAnalysis(const CVFrame& frame);
    QList<Subject> subjectsFrom(const std::vector<platform::VisionDetection>& found, const QString& label,
        const CVFrame& frame) const;
    Subject subjectOf(const platform::VisionDetection& detection, const QString& label, const CVFrame& frame,
        const QUuid& trackingID) const;
    QList<Subject> detect(const CVFrame& frame);
    QList<Subject> trackObjects(const CVFrame& frame);

    SubjectRegistry& registry_;
    FrameBus& frameBus_;
    std::unique_ptr<platform::PeopleAndFacesDetector> detector_;
    const platform::WallClock& clock_;
    platform::Signpost signpost_;
    platform::Logger log_;
    std::optional<FrameBus::Subscription> subscription_;
    double minInterval_ = 1 / defaultTargetFPS;
    double targetFPS_ = defaultTargetFPS;
    float confidenceThreshold_ = defaultConfidenceThreshold;
    TrackingMode mode_ = TrackingMode::combined;
    platform::ObjectTracks tracks_;
    // What the last detection on each source found, to track once the mode turns to tracking.
    QHash<QString, QList<Subject>> lastDetections_;
    // Wall-clock seconds of each source's last analysis slot.
    QHash<QString, double> lastProcessedTime_;
    // The host time, in nanoseconds, of each source's last analysed picture.
    QHash<QString, std::uint64_t> lastAnalysedHostTime_;
    std::deque<double> processingTimes_;
    // When each recent analysis began, and of which source.
    std::deque<std::pair<QDateTime, QString>> recentAnalyses_;
    std::uint64_t failedFrames_ = 0;
    std::optional<QString> lastError_;
    std::uint64_t totalFramesProcessed_ = 0;
    std::uint64_t totalDetections_ = 0;
    std::function<void()> analysisListener_;
};

} // namespace tessaroy::director
