/*
 * Passes pictures to a background thread and results back through two queues. handIn appends a
 * picture, run takes the oldest, looks at it with the lock released and queues the outcome, and
 * take removes outcomes in that same order. One condition wakes the worker for a new picture or
 * for the end; the other wakes whoever waits for the work to run out.
 */
#include "Platform/Vision/DetectionWorker.h"

#include "Platform/Log/Logger.h"

namespace tessaroy::platform {

DetectionWorker::DetectionWorker(PeopleDetector people, QString faceCascadePath)
    : people_(std::move(people))
    , faceCascadePath_(std::move(faceCascadePath))
    , thread_([this] { run(); })
{
}

DetectionWorker::~DetectionWorker()
{
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    handedIn_.notify_one();
    thread_.join();
}

void DetectionWorker::handIn(Picture picture)
{
    {
        std::lock_guard lock(mutex_);
        pictures_.push_back(std::move(picture));
    }
    handedIn_.notify_one();
}

std::optional<DetectionWorker::Findings> DetectionWorker::take()
{
    std::lock_guard lock(mutex_);
    if (findings_.empty())
        return std::nullopt;
    Findings findings = std::move(findings_.front());
    findings_.pop_front();
    return findings;
}

void DetectionWorker::awaitFindings()
{
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: run removes a picture before looking at it, so looking_ covers
    // the one in hand. Findings may still be waiting to be taken when this returns.
    found_.wait(lock, [this] { return !looking_ && pictures_.empty(); });
}

void DetectionWorker::run()
{
    faces_ = FaceDetector::load(faceCascadePath_);
    if (!faces_)
        Logger("com.tessaroy", "Vision")
            .error(
                "Face detection is off: the face cascade {} could not be loaded (install opencv-data); only "
                "people are detected",
                logPublic(faceCascadePath_));
    while (true) {
        Picture picture;
        {
            std::unique_lock lock(mutex_);
            handedIn_.wait(lock, [this] { return ending_ || !pictures_.empty(); });
            // Tested before the queue, so ending wins over pictures still waiting.
            if (ending_)
                return;
            picture = std::move(pictures_.front());
            pictures_.pop_front();
            // Set under the same lock as the removal; otherwise awaitFindings could see an empty
            // queue and return too early.
            looking_ = true;
        }
        Findings findings {picture.number, {}, nullptr};
        try {
            findings.found = look(picture);
        } catch (...) {
            // An exception leaving the thread's function would terminate the program, so it
            // travels with the findings instead.
            findings.failure = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            // Queued before looking_ is cleared, under one lock, so a take after awaitFindings
            // finds the result there.
            findings_.push_back(std::move(findings));
            looking_ = false;
        }
        found_.notify_all();
    }
}

PeopleAndFacesFound DetectionWorker::look(const Picture& picture)
{
    // A detector that fails on a picture finds nothing on it; the other still looks.
    const auto detected = [](const char* failedLine, const auto& detect) -> std::vector<VisionDetection> {
        try {
            return detect();
        } catch (const std::exception& failure) {
            Logger("com.tessaroy", "Vision")
                .error("{}{}", logPublic(std::string(failedLine)), logPublic(std::string(failure.what())));
            return {};
        }
    };
    PeopleAndFacesFound found;
    if (picture.people)
        found.people = detected(
            "Person detection failed: ", [&] { return people_.detect(picture.image, picture.large); });
    if (faces_ && picture.faces)
        found.faces = detected("Face detection failed: ", [&] { return faces_->detect(picture.image); });
    return found;
}

} // namespace tessaroy::platform
