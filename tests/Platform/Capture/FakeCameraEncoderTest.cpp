#include "Platform/Capture/fake/FakeCameraEncoder.h"
#include "Platform/Capture/CameraPixelFormat.h"
#include "Platform/Capture/fake/FakeCameraPattern.h"

#include <gtest/gtest.h>

using namespace tessaroy::platform;

namespace {

// A camera's encoder keeps what it made before; each frame must still be exactly the one a fresh
// encode of that frame gives, whether its picture was stored already or not.
TEST(FakeCameraEncoderTest, EveryFrameIsWhatAFreshEncodeOfItGives)
{
    struct Case {
        uint32_t format;
        int32_t width;
        int32_t height;
        std::optional<FakeCameraPattern::SolidColour> solid;
    };
    const Case cases[] = {
        {CameraPixelFormat::motionJpeg, 1280, 720, std::nullopt},
        // Rows that do not fill the last row of blocks; a picture no taller than its counter.
        {CameraPixelFormat::motionJpeg, 640, 37, std::nullopt},
        {CameraPixelFormat::motionJpeg, 256, 16, std::nullopt},
        {CameraPixelFormat::motionJpeg, 320, 240, FakeCameraPattern::SolidColour {200, 30, 90}},
        {CameraPixelFormat::yuyv, 640, 480, std::nullopt},
        {CameraPixelFormat::nv12VideoRange, 640, 480, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << c.format);
        // The bar comes back to its place every width / 8 frames.
        const uint64_t lap = uint64_t(c.width) / 8;
        FakeCameraEncoder encoder;
        std::vector<uint8_t> out;
        for (const uint64_t frame : {uint64_t(0), uint64_t(1), lap, lap + 1, 2 * lap, uint64_t(0x5a5a5a5a)}) {
            encoder.encode(out, c.format, c.width, c.height, frame, c.solid);
            ASSERT_FALSE(out.empty());
            EXPECT_EQ(out, FakeCameraPattern::encoded(c.format, c.width, c.height, frame, c.solid))
                << "frame " << frame;
        }
    }
}

} // namespace
