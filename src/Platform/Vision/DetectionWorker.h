// The people and face detectors on a thread of their own, one picture at a time, so that whoever
// follows boxes from picture to picture never waits for a detection. A picture is taken only while
// the worker is idle; what was found, or the detector's failure, waits under the number the picture
// was handed in with until taken, and the worker is idle again once it is taken. Made, fed and ended
// on one thread, awaited from any; one lock guards the picture handed in and the findings; the
// detectors are touched by the worker only.
#pragma once

#include "Platform/Vision/FaceDetector.h"
#include "Platform/Vision/PeopleAndFacesFound.h"
#include "Platform/Vision/PeopleDetector.h"
#include "Platform/Vision/VisionImage.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace tessaroy::platform {

class DetectionWorker {
public:
    struct Picture {
        std::uint64_t number = 0;
        // People are looked for on the larger copy: HOG finds only people taller than its window, and
        // the small picture would miss everyone under about two fifths of its height.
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

    DetectionWorker(PeopleDetector people, std::optional<FaceDetector> faces);
    // Waits for a detection under way.
    ~DetectionWorker();
    DetectionWorker(const DetectionWorker&) = delete;
    DetectionWorker& operator=(const DetectionWorker&) = delete;

    bool findsFaces() const { return faces_.has_value(); }
    // False, and nothing is taken, while a picture is being looked at or its findings wait.
    bool handIn(Picture picture);
    // None while the picture is still being looked at, or when none was handed in.
    std::optional<Findings> take();
    // Returns once the picture handed in has been looked at, at once when none is; any thread.
    void awaitFindings();

private:
    void run();
    PeopleAndFacesFound look(const Picture& picture);

    PeopleDetector people_;
    std::optional<FaceDetector> faces_;
    std::mutex mutex_;
    std::condition_variable handedIn_;
    std::condition_variable found_;
    std::optional<Picture> picture_;
    std::optional<Findings> findings_;
    bool busy_ = false;
    bool ending_ = false;
    // Last, so it starts once everything it touches is made.
    std::thread thread_;
};

} // namespace tessaroy::platform
