// The people and faces in one frame, as the director's tracker asks for them. The OpenCV stand-in
// looks at a grey copy scaled down to VisionImage::defaultMaxWidth; tests give a scripted one.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Vision/FaceDetector.h"
#include "Platform/Vision/PeopleDetector.h"

#include <memory>
#include <vector>

namespace tessaroy::platform {

struct PeopleAndFacesFound {
    std::vector<VisionDetection> people;
    std::vector<VisionDetection> faces;
};

class PeopleAndFacesDetector {
public:
    virtual ~PeopleAndFacesDetector();

    virtual PeopleAndFacesFound detect(const PixelBuffer& frame) = 0;
};

// HOG people and the Haar face cascade; without the cascade only people are found.
class OpenCvPeopleAndFacesDetector final : public PeopleAndFacesDetector {
public:
    OpenCvPeopleAndFacesDetector();

    PeopleAndFacesFound detect(const PixelBuffer& frame) override;

private:
    PeopleDetector people_;
    std::optional<FaceDetector> faces_;
};

} // namespace tessaroy::platform
