#include "Platform/Capture/CameraFrameDecoder.h"

#include "Platform/Capture/CameraPixelFormat.h"

#include <libyuv.h>
#include <turbojpeg.h>

namespace tessaroy::platform {

CameraFrameDecoder::CameraFrameDecoder()
    : m_jpeg(tjInitDecompress())
{
}

CameraFrameDecoder::~CameraFrameDecoder()
{
    if (m_jpeg)
        tjDestroy(m_jpeg);
}

std::expected<void, CaptureError> CameraFrameDecoder::decode(
    const RawCameraFrame& frame, uint8_t* destination, int32_t destinationBytesPerRow)
{
    const int w = frame.width;
    const int h = frame.height;
    if (w <= 0 || h <= 0 || frame.bytes.empty())
        return std::unexpected(CaptureError::corruptFrame);
    const uint8_t* src = frame.bytes.data();
    const size_t size = frame.bytes.size();
    auto rowBytes = [&](int minimum) { return frame.bytesPerRow > 0 ? frame.bytesPerRow : minimum; };
    auto fits = [&](int stride, size_t rows) { return stride > 0 && size_t(stride) * rows <= size; };

    int status = -1;
    switch (frame.pixelFormatCode) {
    case CameraPixelFormat::motionJpeg:
    case CameraPixelFormat::jpeg: {
        if (!m_jpeg)
            return std::unexpected(CaptureError::ioFailed);
        int jpegWidth = 0, jpegHeight = 0, subsampling = 0, colorspace = 0;
        if (tjDecompressHeader3(m_jpeg, src, static_cast<unsigned long>(size), &jpegWidth, &jpegHeight,
                &subsampling, &colorspace)
                != 0
            || jpegWidth != w || jpegHeight != h)
            return std::unexpected(CaptureError::corruptFrame);
        status = tjDecompress2(m_jpeg, src, static_cast<unsigned long>(size), destination, w,
            destinationBytesPerRow, h, TJPF_BGRA, TJFLAG_FASTDCT);
        break;
    }
    case CameraPixelFormat::yuyv:
    case CameraPixelFormat::uyvy: {
        const int stride = rowBytes(w * 2);
        if (!fits(stride, size_t(h)))
            return std::unexpected(CaptureError::corruptFrame);
        status = frame.pixelFormatCode == CameraPixelFormat::yuyv
            ? libyuv::YUY2ToARGB(src, stride, destination, destinationBytesPerRow, w, h)
            : libyuv::UYVYToARGB(src, stride, destination, destinationBytesPerRow, w, h);
        break;
    }
    case CameraPixelFormat::nv12VideoRange:
    case CameraPixelFormat::nv21: {
        const int stride = rowBytes(w);
        if (!fits(stride, size_t(h) + size_t(h + 1) / 2))
            return std::unexpected(CaptureError::corruptFrame);
        const auto convert
            = frame.pixelFormatCode == CameraPixelFormat::nv21 ? libyuv::NV21ToARGB : libyuv::NV12ToARGB;
        status = convert(
            src, stride, src + size_t(stride) * h, stride, destination, destinationBytesPerRow, w, h);
        break;
    }
    case CameraPixelFormat::i420: {
        const int stride = rowBytes(w);
        const int chromaStride = (stride + 1) / 2;
        const size_t chromaRows = size_t(h + 1) / 2;
        if (!fits(stride, size_t(h)) || size_t(stride) * h + 2 * size_t(chromaStride) * chromaRows > size)
            return std::unexpected(CaptureError::corruptFrame);
        const uint8_t* cb = src + size_t(stride) * h;
        const uint8_t* cr = cb + size_t(chromaStride) * chromaRows;
        status = libyuv::I420ToARGB(
            src, stride, cb, chromaStride, cr, chromaStride, destination, destinationBytesPerRow, w, h);
        break;
    }
    case CameraPixelFormat::rgb24: {
        const int stride = rowBytes(w * 3);
        if (!fits(stride, size_t(h)))
            return std::unexpected(CaptureError::corruptFrame);
        // libyuv's RAW is R, G, B in memory order, which is what V4L2's RGB24 is.
        status = libyuv::RAWToARGB(src, stride, destination, destinationBytesPerRow, w, h);
        break;
    }
    case CameraPixelFormat::bgra: {
        const int stride = rowBytes(w * 4);
        if (!fits(stride, size_t(h)))
            return std::unexpected(CaptureError::corruptFrame);
        status = libyuv::ARGBCopy(src, stride, destination, destinationBytesPerRow, w, h);
        // 32-bit RGB nodes leave the fourth byte undefined; the working format is opaque there.
        for (int y = 0; y < h; ++y) {
            uint8_t* row = destination + size_t(y) * destinationBytesPerRow;
            for (int x = 0; x < w; ++x)
                row[x * 4 + 3] = 255;
        }
        break;
    }
    default:
        return std::unexpected(CaptureError::unsupportedFormat);
    }
    if (status != 0)
        return std::unexpected(CaptureError::corruptFrame);
    return {};
}

} // namespace tessaroy::platform
