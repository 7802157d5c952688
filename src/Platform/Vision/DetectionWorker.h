// The people and face detectors on a thread of their own, so that whoever follows boxes from picture
// to picture never waits for a detection. Pictures handed in are looked at one at a time, oldest
// first, so streams that each keep one picture in take their turns; what was found, or the
// detector's failure, waits under the number the picture was handed in with until taken. Made, fed and ended
// on one thread, awaited from any; one lock guards the pictures handed in and the findings; the detectors are
// touched by the worker only.
#pragma once

#include "Platform/Vision/FaceDetector.h"
#include "Platform/Vision/PeopleAndFacesFound.h"
#include "Platform/Vision/PeopleDetector.h"
#include "Platform/Vision/VisionImage.h"

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace tessaroy::platform {

class DetectionWorker {
public:
    struct Picture {
        std::uint64_t number = 0;
        // People are looked for on `image` and, those under HOG's window there, on the larger copy.
        VisionImage large;
        VisionImage image;
        bool people = true;
        bool faces = true;
    };

    struct Findings {
        std::uint64_t number = 0;
        PeopleAndFacesFound found;
        // What a detector threw (OpenCV throws on pictures it cannot take); null when it did not.
        std::exception_ptr failure;
    };

    // The face cascade is read on the worker's thread, before the first picture: without it only
    // people are found, and the worker says so once, in the log.
    DetectionWorker(PeopleDetector people, QString faceCascadePath);
    // Waits for a detection under way; pictures not yet looked at are dropped.
    ~DetectionWorker();
    DetectionWorker(const DetectionWorker&) = delete;
    DetectionWorker& operator=(const DetectionWorker&) = delete;

    // Looked at after every picture handed in before it.
    void handIn(Picture picture);
    // The findings of the earliest picture looked at and not yet taken; none when there are none.
    std::optional<Findings> take();
    // Returns once every picture handed in has been looked at, at once when none waits; any thread.
    void awaitFindings();

private:
    void run();
    PeopleAndFacesFound look(const Picture& picture);

    PeopleDetector people_;
    const QString faceCascadePath_;
    std::optional<FaceDetector> faces_;
    std::mutex mutex_;
    std::condition_variable handedIn_;
    std::condition_variable found_;
    std::deque<Picture> pictures_;
    std::deque<Findings> findings_;
    bool looking_ = false;
    bool ending_ = false;
    // Last, so it starts once everything it touches is made.
    std::thread thread_;
};

} // namespace tessaroy::platform
