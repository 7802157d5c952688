// A detector that finds whatever the test says, and counts the frames it was shown; the calls the
// test names (counting from 1) throw as OpenCV does on a picture it cannot take.
#pragma once

#include "Platform/Vision/PeopleAndFaces.h"

#include <opencv2/core.hpp>

#include <set>

namespace tessaroy::director {

class ScriptedDetector : public platform::PeopleAndFacesDetector {
public:
    explicit ScriptedDetector(
        platform::PeopleAndFacesFound found, int& calls, const std::set<int>* failingCalls = nullptr)
        : found_(std::move(found))
        , calls_(calls)
        , failingCalls_(failingCalls)
    {
    }

    platform::PeopleAndFacesFound detect(const platform::PixelBuffer&, const QString&) override
    {
        ++calls_;
        if (failingCalls_ && failingCalls_->contains(calls_))
            throw cv::Exception(cv::Error::StsBadArg, "scripted failure", "detect", __FILE__, __LINE__);
        return found_;
    }

private:
    platform::PeopleAndFacesFound found_;
    int& calls_;
    const std::set<int>* failingCalls_;
};

} // namespace tessaroy::director
