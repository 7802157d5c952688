// A detector that finds whatever the test says, and counts the frames it was shown.
#pragma once

#include "Platform/Vision/PeopleAndFaces.h"

namespace tessaroy::director {

class ScriptedDetector : public platform::PeopleAndFacesDetector {
public:
    explicit ScriptedDetector(platform::PeopleAndFacesFound found, int& calls)
        : found_(std::move(found))
        , calls_(calls)
    {
    }

    platform::PeopleAndFacesFound detect(const platform::PixelBuffer&, const QString&) override
    {
        ++calls_;
        return found_;
    }

private:
    platform::PeopleAndFacesFound found_;
    int& calls_;
};

} // namespace tessaroy::director
