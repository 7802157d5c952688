#include "Platform/Capture/v4l2/V4l2FormatNegotiation.h"

#include "Platform/Capture/CameraPixelFormat.h"

#include <cerrno>
#include <linux/videodev2.h>

namespace tessaroy::platform {

uint32_t V4l2FormatNegotiation::bufferType(bool multiplanar)
{
    return multiplanar ? V4L2_BUF_TYPE_VIDEO_CAPTURE_MPLANE : V4L2_BUF_TYPE_VIDEO_CAPTURE;
}

std::expected<V4l2FormatNegotiation::Result, CaptureError> V4l2FormatNegotiation::apply(
    V4l2Control& node, bool multiplanar, const CameraActiveFormat& wanted)
{
    const auto v4l2Format = CameraPixelFormat::toV4l2(wanted.format.pixelFormatCode);
    if (!v4l2Format)
        return std::unexpected(CaptureError::unsupportedFormat);
    v4l2_format format {};
    format.type = bufferType(multiplanar);
    if (multiplanar) {
        format.fmt.pix_mp.width = uint32_t(wanted.format.width);
        format.fmt.pix_mp.height = uint32_t(wanted.format.height);
        format.fmt.pix_mp.pixelformat = *v4l2Format;
        format.fmt.pix_mp.field = V4L2_FIELD_NONE;
        format.fmt.pix_mp.num_planes = 1;
    } else {
        format.fmt.pix.width = uint32_t(wanted.format.width);
        format.fmt.pix.height = uint32_t(wanted.format.height);
        format.fmt.pix.pixelformat = *v4l2Format;
        format.fmt.pix.field = V4L2_FIELD_NONE;
    }
    if (int error = node.control(VIDIOC_S_FMT, &format); error != 0)
        return std::unexpected(error == EBUSY ? CaptureError::deviceBusy : CaptureError::configurationFailed);

    Result result;
    result.active = wanted;
    uint32_t width, height;
    if (multiplanar) {
        // Formats that split their planes over separate buffers are not decoded here.
        if (format.fmt.pix_mp.num_planes != 1)
            return std::unexpected(CaptureError::unsupportedFormat);
        result.v4l2PixelFormat = format.fmt.pix_mp.pixelformat;
        width = format.fmt.pix_mp.width;
        height = format.fmt.pix_mp.height;
        result.bytesPerRow = int32_t(format.fmt.pix_mp.plane_fmt[0].bytesperline);
    } else {
        result.v4l2PixelFormat = format.fmt.pix.pixelformat;
        width = format.fmt.pix.width;
        height = format.fmt.pix.height;
        result.bytesPerRow = int32_t(format.fmt.pix.bytesperline);
    }
    const auto delivered = CameraPixelFormat::fromV4l2(result.v4l2PixelFormat);
    if (!delivered || width == 0 || height == 0)
        return std::unexpected(CaptureError::unsupportedFormat);
    if (*delivered != wanted.format.pixelFormatCode || int32_t(width) != wanted.format.width
        || int32_t(height) != wanted.format.height) {
        // Another format than asked: its offered rates are not known, only the one set below.
        result.active.format = CameraFormatDescription {};
        result.active.format.pixelFormatCode = *delivered;
        result.active.format.width = int32_t(width);
        result.active.format.height = int32_t(height);
    }

    v4l2_streamparm parameters {};
    parameters.type = bufferType(multiplanar);
    parameters.parm.capture.timeperframe.numerator = wanted.frameInterval.numerator;
    parameters.parm.capture.timeperframe.denominator = wanted.frameInterval.denominator;
    // Not every driver lets the rate be set; it then streams at its own, which G_PARM tells.
    bool answered = node.control(VIDIOC_S_PARM, &parameters) == 0;
    if (!answered) {
        parameters = {};
        parameters.type = bufferType(multiplanar);
        answered = node.control(VIDIOC_G_PARM, &parameters) == 0;
    }
    const auto& set = parameters.parm.capture.timeperframe;
    if (answered && set.numerator != 0 && set.denominator != 0)
        result.active.frameInterval = {set.numerator, set.denominator};
    return result;
}

} // namespace tessaroy::platform
