#include "Platform/Vision/DetectionWorker.h"

namespace tessaroy::platform {

DetectionWorker::DetectionWorker(PeopleDetector people, std::optional<FaceDetector> faces)
    : people_(std::move(people))
    , faces_(std::move(faces))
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

bool DetectionWorker::handIn(Picture picture)
{
    {
        std::lock_guard lock(mutex_);
        if (busy_)
            return false;
        busy_ = true;
        picture_ = std::move(picture);
    }
    handedIn_.notify_one();
    return true;
}

std::optional<DetectionWorker::Findings> DetectionWorker::take()
{
    std::lock_guard lock(mutex_);
    if (!findings_)
        return std::nullopt;
    busy_ = false;
    return std::exchange(findings_, std::nullopt);
}

void DetectionWorker::awaitFindings()
{
    std::unique_lock lock(mutex_);
    found_.wait(lock, [this] { return !busy_ || findings_.has_value(); });
}

void DetectionWorker::run()
{
    while (true) {
        Picture picture;
        {
            std::unique_lock lock(mutex_);
            handedIn_.wait(lock, [this] { return ending_ || picture_; });
            if (ending_)
                return;
            picture = std::move(*std::exchange(picture_, std::nullopt));
        }
        Findings findings {picture.number, {}, nullptr};
        try {
            findings.found = look(picture);
        } catch (...) {
            findings.failure = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            findings_ = std::move(findings);
        }
        found_.notify_all();
    }
}

PeopleAndFacesFound DetectionWorker::look(const Picture& picture)
{
    PeopleAndFacesFound found;
    if (picture.people)
        found.people = people_.detect(picture.large);
    if (faces_ && picture.faces)
        found.faces = faces_->detect(picture.image);
    return found;
}

} // namespace tessaroy::platform
