#include "Platform/Capture/CameraFrameDecoder.h"

#include "Platform/Capture/CameraPixelFormat.h"

#include <libyuv.h>
#include <turbojpeg.h>

#include <limits>
#include <optional>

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

namespace {

// Whether `rows` rows of `stride` bytes fit, of which the last is read only to `lastRowExtent`:
// libyuv reads whole pixel pairs, so an odd-width row of a subsampled format reads past its pixels.
bool fits(size_t size, int64_t stride, int64_t rows, int64_t lastRowExtent)
{
    return stride * (rows - 1) + lastRowExtent <= int64_t(size);
}

} // namespace

std::expected<void, CaptureError> CameraFrameDecoder::decode(
    const RawCameraFrame& frame, uint8_t* destination, int32_t destinationBytesPerRow)
{
    const int w = frame.width;
    const int h = frame.height;
    if (w <= 0 || h <= 0 || frame.bytes.empty() || frame.bytesPerRow < 0)
        return std::unexpected(CaptureError::corruptFrame);
    const uint8_t* src = frame.bytes.data();
    const size_t size = frame.bytes.size();
    const int64_t pixelPairs = (int64_t(w) + 1) / 2;
    // The driver's stride, or the packed one; never less than the bytes of the row's pixels.
    auto rowStride = [&](int64_t minimum) -> std::optional<int> {
        const int64_t stride = frame.bytesPerRow > 0 ? frame.bytesPerRow : minimum;
        if (stride < minimum || stride > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(stride);
    };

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
        const auto stride = rowStride(int64_t(w) * 2);
        if (!stride || !fits(size, *stride, h, pixelPairs * 4))
            return std::unexpected(CaptureError::corruptFrame);
        status = frame.pixelFormatCode == CameraPixelFormat::yuyv
            ? libyuv::YUY2ToARGB(src, *stride, destination, destinationBytesPerRow, w, h)
            : libyuv::UYVYToARGB(src, *stride, destination, destinationBytesPerRow, w, h);
        break;
    }
    case CameraPixelFormat::nv12VideoRange:
    case CameraPixelFormat::nv21: {
        // The chroma plane follows the luma rows, with the same stride, one row per two.
        const auto stride = rowStride(w);
        const int64_t chromaRows = (int64_t(h) + 1) / 2;
        if (!stride || !fits(size, *stride, int64_t(h) + chromaRows, pixelPairs * 2))
            return std::unexpected(CaptureError::corruptFrame);
        const auto convert
            = frame.pixelFormatCode == CameraPixelFormat::nv21 ? libyuv::NV21ToARGB : libyuv::NV12ToARGB;
        status = convert(
            src, *stride, src + size_t(*stride) * h, *stride, destination, destinationBytesPerRow, w, h);
        break;
    }
    case CameraPixelFormat::i420: {
        // Two chroma planes of half the stride follow the luma rows, one row per two.
        const auto stride = rowStride(w);
        if (!stride)
            return std::unexpected(CaptureError::corruptFrame);
        const int chromaStride = (*stride + 1) / 2;
        const int64_t chromaRows = (int64_t(h) + 1) / 2;
        const int64_t lumaBytes = int64_t(*stride) * h;
        const int64_t chromaPlaneBytes = int64_t(chromaStride) * chromaRows;
        if (lumaBytes + chromaPlaneBytes + chromaStride * (chromaRows - 1) + pixelPairs > int64_t(size))
            return std::unexpected(CaptureError::corruptFrame);
        const uint8_t* cb = src + lumaBytes;
        const uint8_t* cr = cb + chromaPlaneBytes;
        status = libyuv::I420ToARGB(
            src, *stride, cb, chromaStride, cr, chromaStride, destination, destinationBytesPerRow, w, h);
        break;
    }
    case CameraPixelFormat::rgb24: {
        const auto stride = rowStride(int64_t(w) * 3);
        if (!stride || !fits(size, *stride, h, int64_t(w) * 3))
            return std::unexpected(CaptureError::corruptFrame);
        // libyuv's RAW is R, G, B in memory order, which is what V4L2's RGB24 is.
        status = libyuv::RAWToARGB(src, *stride, destination, destinationBytesPerRow, w, h);
        break;
    }
    case CameraPixelFormat::bgra: {
        const auto stride = rowStride(int64_t(w) * 4);
        if (!stride || !fits(size, *stride, h, int64_t(w) * 4))
            return std::unexpected(CaptureError::corruptFrame);
        status = libyuv::ARGBCopy(src, *stride, destination, destinationBytesPerRow, w, h);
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
