/*
 * Checks the mapping between V4L2 fourccs and the pixel format codes, then runs the device probe
 * on canned nodes, so no real camera is needed. The probe answers two separate questions about a
 * node: capabilities says whether it can serve as a camera and whether it is multi-planar, and
 * formats lists its sizes and rates. The two parts meet in formats, which leaves out what the
 * mapping has no code for.
 */
#include "Platform/Capture/v4l2/V4l2DeviceProbe.h"
#include "CannedV4l2Node.h"
#include "Platform/Capture/CameraPixelFormat.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using platform::CameraPixelFormat;
using platform::V4l2DeviceProbe;

namespace {

test::CannedV4l2Node webcamNode()
{
    test::CannedV4l2Node node;
    node.card = "HD Pro Webcam C920";
    // These are the flags of the whole device, metadata included. V4L2_CAP_DEVICE_CAPS says that
    // deviceCaps holds the flags of this one node.
    node.capabilities
        = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING | V4L2_CAP_DEVICE_CAPS;
    node.deviceCaps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
    // Intervals are seconds per frame, so {1001, 30000} is about 29.97 frames per second. The two
    // flags of the last entry make its size stepwise and its interval continuous.
    node.formats = {
        {V4L2_PIX_FMT_YUYV, {{640, 480, {{1, 30}, {1001, 30000}, {1, 15}}}}},
        {V4L2_PIX_FMT_H264, {{1920, 1080, {{1, 30}}}}},
        {V4L2_PIX_FMT_MJPEG, {{1920, 1080, {{1, 30}}}, {1280, 720, {{1, 60}, {1, 30}}}}},
        {V4L2_PIX_FMT_NV12, {{3840, 2160, {}, true, true}}},
    };
    return node;
}

} // namespace

TEST(CameraPixelFormat, MapsV4l2FourccsOntoBigEndianCodes)
{
    struct Case {
        uint32_t v4l2;
        std::optional<uint32_t> code;
        // The value written out by hand, so a changed constant is caught even if both directions
        // of the mapping still agree. The letter codes have their first letter in the highest
        // byte: "420v" is 0x34323076, which is 875704438.
        const char* decimal;
    };
    const Case cases[] = {
        {V4L2_PIX_FMT_NV12, CameraPixelFormat::nv12VideoRange, "875704438"},
        {V4L2_PIX_FMT_YUYV, CameraPixelFormat::yuyv, "2037741171"},
        {V4L2_PIX_FMT_UYVY, CameraPixelFormat::uyvy, "846624121"},
        {V4L2_PIX_FMT_MJPEG, CameraPixelFormat::motionJpeg, "1684890161"},
        {V4L2_PIX_FMT_JPEG, CameraPixelFormat::jpeg, "1785750887"},
        {V4L2_PIX_FMT_BGR32, CameraPixelFormat::bgra, "1111970369"},
        {V4L2_PIX_FMT_RGB24, CameraPixelFormat::rgb24, "24"},
        {V4L2_PIX_FMT_H264, std::nullopt, nullptr},
        {V4L2_PIX_FMT_GREY, std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v4l2);
        EXPECT_EQ(CameraPixelFormat::fromV4l2(c.v4l2), c.code);
        if (!c.code)
            continue;
        EXPECT_EQ(std::to_string(*c.code), c.decimal);
        // The way back starts from the code and compares codes, so it would also hold if toV4l2
        // chose another fourcc with the same code. The check on bgra below pins one fourcc
        // exactly.
        EXPECT_EQ(CameraPixelFormat::fromV4l2(*CameraPixelFormat::toV4l2(*c.code)), c.code);
    }
    EXPECT_EQ(CameraPixelFormat::toV4l2(CameraPixelFormat::bgra), V4L2_PIX_FMT_BGR32);
    EXPECT_EQ(CameraPixelFormat::name(CameraPixelFormat::nv12VideoRange), "420v");
}

TEST(V4l2DeviceProbe, CountsOnlyNodesThatCaptureAndStream)
{
    struct Case {
        uint32_t capabilities;
        // Counts instead of capabilities when V4L2_CAP_DEVICE_CAPS is set there. The cases without
        // that flag leave it zero, and three of them are cameras all the same.
        uint32_t deviceCaps;
        // Capturing is not enough: the node that offers only READWRITE beside it is turned down
        // for want of streaming.
        bool canCapture;
        // True only where multi-planar is the sole way to capture; the last case offers both and
        // is taken as single-planar.
        bool multiplanar;
    };
    const Case cases[] = {
        {V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING, 0, true, false},
        // The metadata node of a webcam: the device can capture, this node cannot.
        {V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING | V4L2_CAP_DEVICE_CAPS,
            V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING, false, false},
        {V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_READWRITE, 0, false, false},
        {V4L2_CAP_VIDEO_OUTPUT | V4L2_CAP_STREAMING, 0, false, false},
        // An HDMI capture card: multi-planar only.
        {V4L2_CAP_VIDEO_CAPTURE_MPLANE | V4L2_CAP_STREAMING, 0, true, true},
        {V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE | V4L2_CAP_STREAMING, 0, true, false},
    };
    for (const auto& c : cases) {
        test::CannedV4l2Node node;
        node.card = "Camera";
        node.capabilities = c.capabilities;
        node.deviceCaps = c.deviceCaps;
        const auto caps = V4l2DeviceProbe::capabilities(node);
        ASSERT_TRUE(caps);
        EXPECT_EQ(caps->canCapture, c.canCapture) << std::hex << c.capabilities;
        EXPECT_EQ(caps->multiplanar, c.multiplanar) << std::hex << c.capabilities;
        EXPECT_EQ(caps->card, "Camera");
    }
}

TEST(V4l2DeviceProbe, ListsDecodableFormatsWithSizesAndExactIntervals)
{
    auto node = webcamNode();
    const auto formats = V4l2DeviceProbe::formats(node);
    // One entry per decodable format and size: one for YUYV, none for H.264, two for MJPEG and one
    // for NV12.
    ASSERT_EQ(formats.size(), 4u);

    EXPECT_EQ(formats[0].pixelFormatCode, CameraPixelFormat::yuyv);
    EXPECT_EQ(formats[0].width, 640);
    EXPECT_EQ(formats[0].height, 480);
    ASSERT_EQ(formats[0].frameIntervals.size(), 3u);
    // The interval stays a fraction because 30000/1001 has no exact value as a double.
    EXPECT_EQ(formats[0].frameIntervals[1].numerator, 1001u);
    EXPECT_EQ(formats[0].frameIntervals[1].denominator, 30000u);
    ASSERT_EQ(formats[0].frameRateRanges.size(), 3u);
    // A discrete interval becomes a range whose two ends are equal.
    EXPECT_DOUBLE_EQ(formats[0].frameRateRanges[1].minFrameRate, 30000.0 / 1001.0);
    EXPECT_DOUBLE_EQ(formats[0].frameRateRanges[1].maxFrameRate, 30000.0 / 1001.0);

    // H.264 is skipped: nothing here decodes it.
    EXPECT_EQ(formats[1].pixelFormatCode, CameraPixelFormat::motionJpeg);
    EXPECT_EQ(formats[1].width, 1920);
    EXPECT_EQ(formats[2].width, 1280);
    EXPECT_EQ(formats[2].frameRateRanges.size(), 2u);
    // The intervals keep the node's order: 1/60 was listed before 1/30.
    EXPECT_DOUBLE_EQ(formats[2].frameRateRanges[0].maxFrameRate, 60.0);

    // A stepwise size reports its largest size; a continuous interval one range, slowest first.
    EXPECT_EQ(formats[3].pixelFormatCode, CameraPixelFormat::nv12VideoRange);
    EXPECT_EQ(formats[3].width, 3840);
    EXPECT_EQ(formats[3].height, 2160);
    // A continuous interval has no single values to list, so the range alone carries the rates.
    EXPECT_TRUE(formats[3].frameIntervals.empty());
    ASSERT_EQ(formats[3].frameRateRanges.size(), 1u);
    EXPECT_DOUBLE_EQ(formats[3].frameRateRanges[0].minFrameRate, 5.0);
    EXPECT_DOUBLE_EQ(formats[3].frameRateRanges[0].maxFrameRate, 60.0);
}

TEST(V4l2DeviceProbe, NodeWithoutFormatsHasNone)
{
    test::CannedV4l2Node node;
    EXPECT_TRUE(V4l2DeviceProbe::formats(node).empty());
}
