#include "Platform/Capture/v4l2/V4l2DeviceProbe.h"

#include "Platform/Capture/CameraPixelFormat.h"

#include <cstring>
#include <linux/videodev2.h>

namespace tessaroy::platform {

namespace {

// Drivers fill fixed-size byte arrays that need not be terminated.
template<size_t N>
std::string fixedText(const __u8 (&bytes)[N])
{
    return std::string(
        reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), N));
}

struct Size {
    uint32_t width;
    uint32_t height;
};

std::vector<Size> frameSizes(V4l2Control& node, uint32_t pixelFormat)
{
    std::vector<Size> sizes;
    for (uint32_t index = 0;; ++index) {
        v4l2_frmsizeenum size {};
        size.index = index;
        size.pixel_format = pixelFormat;
        if (node.control(VIDIOC_ENUM_FRAMESIZES, &size) != 0)
            break;
        if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
            sizes.push_back({size.discrete.width, size.discrete.height});
            continue;
        }
        sizes.push_back({size.stepwise.max_width, size.stepwise.max_height});
        break;
    }
    return sizes;
}

void addIntervals(V4l2Control& node, uint32_t pixelFormat, CameraFormatDescription& format)
{
    for (uint32_t index = 0;; ++index) {
        v4l2_frmivalenum interval {};
        interval.index = index;
        interval.pixel_format = pixelFormat;
        interval.width = uint32_t(format.width);
        interval.height = uint32_t(format.height);
        if (node.control(VIDIOC_ENUM_FRAMEINTERVALS, &interval) != 0)
            break;
        if (interval.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
            const CameraFormatDescription::FrameInterval discrete {
                interval.discrete.numerator, interval.discrete.denominator};
            if (discrete.numerator == 0 || discrete.denominator == 0)
                continue;
            format.frameIntervals.push_back(discrete);
            format.frameRateRanges.push_back({discrete.framesPerSecond(), discrete.framesPerSecond()});
            continue;
        }
        // A continuous range: its longest interval is the lowest rate.
        const CameraFormatDescription::FrameInterval fastest {
            interval.stepwise.min.numerator, interval.stepwise.min.denominator};
        const CameraFormatDescription::FrameInterval slowest {
            interval.stepwise.max.numerator, interval.stepwise.max.denominator};
        if (fastest.numerator != 0 && slowest.numerator != 0)
            format.frameRateRanges.push_back({slowest.framesPerSecond(), fastest.framesPerSecond()});
        break;
    }
}

} // namespace

std::optional<V4l2DeviceProbe::Capabilities> V4l2DeviceProbe::capabilities(V4l2Control& node)
{
    v4l2_capability caps {};
    if (node.control(VIDIOC_QUERYCAP, &caps) != 0)
        return std::nullopt;
    // A node of a multi-node device reports its own abilities in device_caps.
    const uint32_t own = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
    Capabilities result;
    result.card = fixedText(caps.card);
    result.driver = fixedText(caps.driver);
    result.busInfo = fixedText(caps.bus_info);
    // A node that offers both interfaces is driven through the single-planar one.
    result.multiplanar = !(own & V4L2_CAP_VIDEO_CAPTURE) && (own & V4L2_CAP_VIDEO_CAPTURE_MPLANE);
    result.canCapture
        = (own & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE)) && (own & V4L2_CAP_STREAMING);
    return result;
}

std::vector<CameraFormatDescription> V4l2DeviceProbe::formats(V4l2Control& node, bool multiplanar)
{
    std::vector<CameraFormatDescription> formats;
    for (uint32_t index = 0;; ++index) {
        v4l2_fmtdesc description {};
        description.index = index;
        description.type = multiplanar ? V4L2_BUF_TYPE_VIDEO_CAPTURE_MPLANE : V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (node.control(VIDIOC_ENUM_FMT, &description) != 0)
            break;
        const auto code = CameraPixelFormat::fromV4l2(description.pixelformat);
        if (!code)
            continue;
        for (const auto& size : frameSizes(node, description.pixelformat)) {
            CameraFormatDescription format;
            format.pixelFormatCode = *code;
            format.width = int32_t(size.width);
            format.height = int32_t(size.height);
            addIntervals(node, description.pixelformat, format);
            formats.push_back(std::move(format));
        }
    }
    return formats;
}

} // namespace tessaroy::platform
