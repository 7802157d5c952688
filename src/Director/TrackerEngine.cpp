#include "Director/TrackerEngine.h"

#include "Platform/Runtime/CoroutineResumer.h"

#include <QElapsedTimer>
#include <QSet>

#include <exception>
#include <numeric>

namespace tessaroy::director {

namespace {

constexpr std::size_t trackerTimingWindow = 100;
constexpr qint64 trackerRateWindowMilliseconds = 2000;
// Every other frame of a 30 fps camera comes a hair under 1/15 s after the last one taken (and the
// wall clock reads whole milliseconds): without some give only every third frame is analysed, 10 a
// second instead of 15.
constexpr double trackerThrottleGive = 0.95;

// All four edges count as inside.
bool trackerBoxHolds(const QRectF& box, const QPointF& point)
{
    const QRectF normalised = box.normalized();
    return point.x() >= normalised.left() && point.x() <= normalised.right() && point.y() >= normalised.top()
        && point.y() <= normalised.bottom();
}

// Resumes the coroutine in a later turn of its own thread's event loop.
struct TrackerNextTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const { platform::CoroutineResumer().resume(handle); }
    void await_resume() const noexcept { }
};

} // namespace

TrackerEngine::TrackerEngine(SubjectRegistry& registry, FrameBus& frameBus,
    std::unique_ptr<platform::PeopleAndFacesDetector> detector, const platform::WallClock& clock)
    : registry_(registry)
    , frameBus_(frameBus)
    , detector_(std::move(detector))
    , clock_(clock)
    , signpost_("com.tessaroy", "TrackerEngine")
    , log_("com.tessaroy", "TrackerEngine")
{
}

TrackerEngine::~TrackerEngine()
{
    stop();
}

void TrackerEngine::start(FrameBus::SourceFilter sources)
{
    if (subscription_)
        return;
    signpost_.event("TrackerStart");
    minInterval_ = 1 / targetFPS_;
    subscription_ = frameBus_.subscribe(std::move(sources));
    // Ends when the mailbox is finished by stop(); the task is not awaited.
    receiveLoop(subscription_->mailbox);
}

void TrackerEngine::stop()
{
    if (subscription_) {
        frameBus_.unsubscribe(subscription_->id);
        subscription_.reset();
    }
    tracks_.clear();
    lastDetections_.clear();
    signpost_.event("TrackerStop");
}

void TrackerEngine::configure(std::optional<TrackingMode> mode, std::optional<double> targetFPS,
    std::optional<float> confidenceThreshold)
{
    mode_ = mode.value_or(mode_);
    if (targetFPS && *targetFPS > 0)
        targetFPS_ = *targetFPS;
    confidenceThreshold_ = confidenceThreshold.value_or(confidenceThreshold_);
}

QUuid TrackerEngine::startTracking(const QRectF& boundingBox, const QString& sourceID)
{
    const QUuid id = QUuid::createUuid();
    tracks_.add(id, sourceID, boundingBox.normalized());
    log_.info("Started tracking object {} in source {}",
        platform::logPublic(id.toString(QUuid::WithoutBraces)), platform::logPublic(sourceID));
    return id;
}

void TrackerEngine::stopTracking(const QUuid& trackID)
{
    tracks_.remove(trackID);
    log_.info("Stopped tracking object {}", platform::logPublic(trackID.toString(QUuid::WithoutBraces)));
}

void TrackerEngine::clearTracking()
{
    tracks_.clear();
}

void TrackerEngine::forgetSource(const QString& sourceID)
{
    lastProcessedTime_.remove(sourceID);
    lastAnalysedHostTime_.remove(sourceID);
    lastDetections_.remove(sourceID);
    tracks_.removeStream(sourceID);
    detector_->forgetStream(sourceID);
}

TrackerMetrics TrackerEngine::metrics() const
{
    const double total = std::accumulate(processingTimes_.begin(), processingTimes_.end(), 0.0);
    std::optional<double> rate;
    if (recentAnalyses_.size() >= 2
        && recentAnalyses_.back().first.msecsTo(clock_.now()) <= trackerRateWindowMilliseconds) {
        const double seconds
            = double(recentAnalyses_.front().first.msecsTo(recentAnalyses_.back().first)) / 1000.0;
        QSet<QString> sources;
        for (const auto& analysis : recentAnalyses_)
            sources.insert(analysis.second);
        if (seconds > 0)
            rate = double(recentAnalyses_.size() - 1) / seconds / double(sources.size());
    }
    return {isRunning(), totalFramesProcessed_, totalDetections_,
        processingTimes_.empty() ? 0 : total / double(processingTimes_.size()), rate, failedFrames_,
        lastError_, tracks_.size(), mode_};
}

void TrackerEngine::recordAnalysis(const CVFrame& frame)
{
    const QDateTime now = clock_.now();
    recentAnalyses_.emplace_back(now, frame.sourceID);
    while (recentAnalyses_.front().first.msecsTo(now) > trackerRateWindowMilliseconds)
        recentAnalyses_.pop_front();
}

QCoro::Task<> TrackerEngine::receiveLoop(std::shared_ptr<FrameBus::Mailbox> mailbox)
{
    // A finished mailbox (stop, or the engine going away) ends the loop before `this` is touched,
    // also when a frame was already on its way.
    while (true) {
        const auto frame = co_await mailbox->receive();
        if (!frame || mailbox->isFinished())
            co_return;
        processFrameThrottled(*frame);
        // A frame is always waiting once analyses take longer than frames come: without a turn of
        // the worker's loop between them, the decisions and the refreshes that share it never run.
        co_await TrackerNextTurn {};
    }
}

void TrackerEngine::processFrameThrottled(const CVFrame& frame)
{
    const double now = double(clock_.now().toMSecsSinceEpoch()) / 1000.0;
    const auto last = lastProcessedTime_.constFind(frame.sourceID);
    if (last != lastProcessedTime_.cend() && now - *last < minInterval_ * trackerThrottleGive)
        return;
    // Each admission takes the next slot of the source's 1/targetFPS grid, so a frame the busy engine
    // reaches late does not push the next slot back; a source that paused starts a new grid.
    const bool onGrid = last != lastProcessedTime_.cend() && now - *last < 2 * minInterval_;
    lastProcessedTime_.insert(frame.sourceID, onGrid ? *last + minInterval_ : now);
    // What the detector follows from picture to picture keeps up with a walking person over a short
    // step only: across a longer one (a busy machine, a source that paused) a followed box stays on
    // the ground its person left, so such a picture is looked at afresh. A detection under way is kept:
    // on a machine that long steps keep coming to, dropping it would leave nobody boxed for good.
    const auto previous = lastAnalysedHostTime_.constFind(frame.sourceID);
    if (previous != lastAnalysedHostTime_.cend() && frame.hostTime > *previous
        && frame.hostTime - *previous > followSpanNanoseconds)
        detector_->loseFollowing(frame.sourceID);
    lastAnalysedHostTime_.insert(frame.sourceID, frame.hostTime);
    processFrame(frame);
}

void TrackerEngine::processFrame(const CVFrame& frame)
{
    QElapsedTimer timer;
    timer.start();
    recordAnalysis(frame);
    QList<Subject> subjects;
    try {
        if (frame.pixelBuffer)
            subjects = mode_ == TrackingMode::objectTracking ? trackObjects(frame) : detect(frame);
    } catch (const std::exception& failure) {
        // One bad frame (OpenCV throws on pictures it cannot take) must not end the analysis of the rest.
        ++failedFrames_;
        const QString what = QString::fromUtf8(failure.what()).trimmed();
        lastError_ = QStringLiteral("Tracking failed on %1, frame %2: %3")
                         .arg(frame.sourceID)
                         .arg(frame.frameNumber)
                         .arg(what);
        log_.error("Analysis of frame {} of source {} failed: {}", frame.frameNumber,
            platform::logPublic(frame.sourceID), platform::logPublic(what));
        return;
    }
    registry_.registerBatch(subjects);
    processingTimes_.push_back(double(timer.nsecsElapsed()) / 1e9);
    if (processingTimes_.size() > trackerTimingWindow)
        processingTimes_.pop_front();
    ++totalFramesProcessed_;
    totalDetections_ += std::uint64_t(subjects.size());
    if (analysisListener_)
        analysisListener_();
}

QList<Subject> TrackerEngine::detect(const CVFrame& frame)
{
    using Look = platform::PeopleAndFacesDetector::Look;
    const Look look = mode_ == TrackingMode::personDetection ? Look::people
        : mode_ == TrackingMode::faceDetection               ? Look::faces
                                                             : Look::peopleAndFaces;
    const platform::PeopleAndFacesFound found = detector_->detect(*frame.pixelBuffer, frame.sourceID, look);
    const QList<Subject> people = subjectsFrom(found.people, QStringLiteral("Person"), frame);
    const QList<Subject> faces = subjectsFrom(found.faces, QStringLiteral("Face"), frame);
    QList<Subject> subjects
        = mode_ == TrackingMode::combined ? mergeDetections(people, faces) : people + faces;
    lastDetections_.insert(frame.sourceID, subjects);
    return subjects;
}

QList<Subject> TrackerEngine::trackObjects(const CVFrame& frame)
{
    // Turning to tracking carries on from what the source's last detection found.
    if (!tracks_.hasTracksOn(frame.sourceID))
        for (const Subject& seen : lastDetections_.take(frame.sourceID))
            tracks_.add(seen.trackingID.value_or(QUuid::createUuid()), frame.sourceID, seen.boundingBox);
    QList<Subject> subjects;
    for (const auto& [trackID, found] : tracks_.follow(*frame.pixelBuffer, frame.sourceID)) {
        if (found.confidence >= confidenceThreshold_)
            subjects.append(subjectOf(found, QStringLiteral("Tracked"), frame, trackID));
        else
            tracks_.remove(trackID);
    }
    return subjects;
}

QList<Subject> TrackerEngine::subjectsFrom(
    const std::vector<platform::VisionDetection>& found, const QString& label, const CVFrame& frame) const
{
    QList<Subject> subjects;
    for (const platform::VisionDetection& detection : found) {
        // A detector finds things anew on every frame; the registry joins them up.
        if (detection.confidence >= confidenceThreshold_)
            subjects.append(subjectOf(detection, label, frame, QUuid::createUuid()));
    }
    return subjects;
}

Subject TrackerEngine::subjectOf(const platform::VisionDetection& detection, const QString& label,
    const CVFrame& frame, const QUuid& trackingID) const
{
    Subject subject;
    subject.label = label;
    subject.boundingBox = detection.boundingBox;
    subject.confidence = detection.confidence;
    subject.lastSeen = clock_.now();
    subject.frameNumber = frame.frameNumber;
    subject.frameHostTime = frame.hostTime;
    subject.sourceID = frame.sourceID;
    subject.trackingID = trackingID;
    return subject;
}

QList<Subject> TrackerEngine::mergeDetections(const QList<Subject>& persons, const QList<Subject>& faces)
{
    QList<Subject> merged;
    for (const Subject& person : persons) {
        Subject raised = person;
        const auto face = std::ranges::find_if(faces, [&](const Subject& candidate) {
            return trackerBoxHolds(person.boundingBox, candidate.center());
        });
        if (face != faces.end())
            raised.confidence = std::min(1.0f, person.confidence + face->confidence * 0.3f);
        merged.append(raised);
    }
    for (const Subject& face : faces) {
        if (std::ranges::none_of(persons,
                [&](const Subject& person) { return trackerBoxHolds(person.boundingBox, face.center()); }))
            merged.append(face);
    }
    return merged;
}

} // namespace tessaroy::director
