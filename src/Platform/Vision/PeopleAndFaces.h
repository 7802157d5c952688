// The people and faces in one frame of a stream, as the director's tracker asks for them. The
// OpenCV stand-in looks at a grey copy scaled down to VisionImage::defaultMaxWidth (people under its
// window there on one twice as wide) and follows what its detectors found from frame to frame,
// dropping what it loses: a person is followed by the part of the box they fill, and lost once that
// no longer looks like what was found or reaches the picture's edge. Its detectors look at a stream's
// `detectionInterval`-th frame after their last findings came in, or sooner once a second of its
// frames' host time has passed since the frame they last looked at; a third of either while the
// stream shows nobody (no person followed at half confidence or more where people are looked for, a
// face alone not counting), and the next frame once it lost somebody. They run on a thread of their
// own, the streams' pictures in the order they were handed in: a frame is never held up by a detection,
// whose findings, once in, are followed from the frame they were found in through the stream's frames
// since, onto the next frame, in place of the boxes they overlap (the others go on until lost, or
// missed by a second detection in a row). Tests give a scripted one.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Vision/PeopleAndFacesFound.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace tessaroy::platform {

struct VisionImage;

class PeopleAndFacesDetector {
public:
    enum class Look { people, faces, peopleAndFaces };

    virtual ~PeopleAndFacesDetector();

    // `streamKey` names the stream the frame belongs to (the frames of one key follow each other).
    virtual PeopleAndFacesFound detect(const PixelBuffer& frame, const QString& streamKey) = 0;
    // Only what `look` asks for; by default what detect finds, with the rest left out.
    virtual PeopleAndFacesFound detect(const PixelBuffer& frame, const QString& streamKey, Look look);
    // What was kept between the frames of a stream that has ended.
    virtual void forgetStream(const QString& streamKey);
    // The boxes followed on a stream whose pictures came too far apart to follow across; what a
    // detection under way finds still comes in.
    virtual void loseFollowing(const QString& streamKey);
};

// HOG people and the Haar face cascade; without the cascade only people are found, and the detector
// says so once, in the log, once its detection thread has tried to read it. Making one bounds
// OpenCV's threads for the process to `analysisThreads`: following runs on the caller's thread and
// detection on the detector's own, which spreads one picture's window sizes over a few threads
// (PeopleDetector::searchThreads). Called on one thread; ending one waits for a detection under way.
class OpenCvPeopleAndFacesDetector final : public PeopleAndFacesDetector {
public:
    // One detection a second per stream at the tracker's 15 analyses a second; measured in
    // bench/DirectorAnalysisBenchmark.cpp.
    static constexpr int defaultDetectionInterval = 15;
    // A stream of fewer frames (a camera of 10 a second) is still looked at afresh every second: a
    // walker who comes in, or whom a detection missed, gets a box within that.
    static constexpr std::int64_t detectionSpanNanoseconds = 1'000'000'000;
    // OpenCV's count for "no pool, on the calling thread".
    static constexpr int analysisThreads = 1;

    // 1: detect on every frame on the caller's thread, follow nothing. An empty `faceCascadePath` is
    // the system's cascade.
    explicit OpenCvPeopleAndFacesDetector(
        int detectionInterval = defaultDetectionInterval, const QString& faceCascadePath = {});
    ~OpenCvPeopleAndFacesDetector() override;

    PeopleAndFacesFound detect(const PixelBuffer& frame, const QString& streamKey) override;
    // Runs only the detectors asked for.
    PeopleAndFacesFound detect(const PixelBuffer& frame, const QString& streamKey, Look look) override;
    void forgetStream(const QString& streamKey) override;
    void loseFollowing(const QString& streamKey) override;
    // Returns once the detection under way, if any, has come in; the next frame takes what it found.
    // For whoever steps frames faster than their time (a manual clock, a benchmark); any thread.
    void awaitDetection();

private:
    struct Detectors;
    struct Stream;

    // What a detection handed in found, followed onto the last frame its stream was given.
    void takeFindings();
    void handIn(const PixelBuffer& frame, const VisionImage& image, Stream& stream, Look look);

    std::unique_ptr<Detectors> detectors_;
    int detectionInterval_;
    std::uint64_t detectionsHandedIn_ = 0;
};

} // namespace tessaroy::platform
