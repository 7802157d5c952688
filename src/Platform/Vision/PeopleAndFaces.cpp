#include "Platform/Vision/PeopleAndFaces.h"

namespace tessaroy::platform {

PeopleAndFacesDetector::~PeopleAndFacesDetector() = default;

OpenCvPeopleAndFacesDetector::OpenCvPeopleAndFacesDetector()
    : faces_(FaceDetector::load())
{
}

PeopleAndFacesFound OpenCvPeopleAndFacesDetector::detect(const PixelBuffer& frame)
{
    const auto image = VisionImage::from(frame);
    if (!image)
        return {};
    return {people_.detect(*image), faces_ ? faces_->detect(*image) : std::vector<VisionDetection> {}};
}

} // namespace tessaroy::platform
