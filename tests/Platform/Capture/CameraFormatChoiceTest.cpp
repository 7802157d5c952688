/*
 * Checks how a capture format is picked from what a camera offers, first without a request and
 * then for a requested size and frame interval.
 */
#include "Platform/Capture/CameraFormatChoice.h"
#include "Platform/Capture/CameraPixelFormat.h"

#include <gtest/gtest.h>

using namespace tessaroy::platform;

namespace {

// The order matters: the third entry lists 60 frames per second before 30, and two entries share
// the size 1920 x 1080.
const std::vector<CameraFormatDescription> formats = {
    {CameraPixelFormat::yuyv, 640, 480, {{30, 30}}, {{1, 30}}},
    {CameraPixelFormat::yuyv, 1920, 1080, {{5, 5}}, {{1, 5}}},
    {CameraPixelFormat::motionJpeg, 1920, 1080, {{60, 60}, {30, 30}}, {{1, 60}, {1, 30}}},
    {CameraPixelFormat::nv12VideoRange, 3840, 2160, {{30, 30}}, {{1, 30}}},
};

} // namespace

TEST(CameraFormatChoice, PrefersFullHdAtThirtyFramesPerSecond)
{
    const auto chosen = CameraFormatChoice::preferred(formats);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->format, formats[2]);
    EXPECT_EQ(chosen->frameInterval, (CameraFormatDescription::FrameInterval {1, 30}));
    EXPECT_FALSE(CameraFormatChoice::preferred({}));
}

TEST(CameraFormatChoice, RequestPicksFirstFormatOfTheSizeAndKeepsTheExactInterval)
{
    CameraBackend::FormatRequest request;
    request.size = std::pair(1920, 1080);
    request.frameInterval = CameraFormatDescription::FrameInterval {1001, 30000};
    const auto chosen = CameraFormatChoice::apply(formats, std::nullopt, request);
    ASSERT_TRUE(chosen);
    // The first entry of the size wins although it lists just 5 frames per second. The requested
    // 1001/30000 is passed on unchanged, not rounded to a listed interval.
    EXPECT_EQ(chosen->format, formats[1]);
    EXPECT_EQ(chosen->frameInterval, (CameraFormatDescription::FrameInterval {1001, 30000}));

    // A size the camera lacks leaves the active format as it is.
    CameraBackend::FormatRequest missing;
    missing.size = std::pair(1000, 1000);
    EXPECT_EQ(CameraFormatChoice::apply(formats, chosen, missing), chosen);
}
