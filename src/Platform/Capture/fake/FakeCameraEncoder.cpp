/*
 * Draws every frame as a BGRA picture in m_picture, then turns that picture into the caller's
 * buffer: a plain copy for bgra, a libyuv conversion for the YUV layouts, the JPEG frame store for
 * both JPEG codes. The planes are packed one behind the other without row padding, so sizes and
 * strides follow from width and height alone.
 */
#include "Platform/Capture/fake/FakeCameraEncoder.h"

#include "Platform/Capture/CameraPixelFormat.h"

#include <libyuv.h>

namespace tessaroy::platform {

void FakeCameraEncoder::encode(std::vector<uint8_t>& out, uint32_t pixelFormatCode, int32_t width,
    int32_t height, uint64_t frameNumber, std::optional<FakeCameraPattern::SolidColour> solid)
{
    FakeCameraPattern::draw(m_picture, width, height, frameNumber, solid);
    const uint8_t* picture = m_picture.data();
    const int stride = width * 4;
    const size_t lumaBytes = size_t(width) * height;
    switch (pixelFormatCode) {
    case CameraPixelFormat::bgra:
        out.assign(m_picture.begin(), m_picture.end());
        return;
    case CameraPixelFormat::yuyv:
        out.resize(lumaBytes * 2);
        libyuv::ARGBToYUY2(picture, stride, out.data(), width * 2, width, height);
        return;
    case CameraPixelFormat::uyvy:
        out.resize(lumaBytes * 2);
        libyuv::ARGBToUYVY(picture, stride, out.data(), width * 2, width, height);
        return;
    case CameraPixelFormat::nv12VideoRange:
    case CameraPixelFormat::nv21: {
        // Interleaved chroma rows are as wide as the luma rows, and an odd height rounds up:
        // 640x480 takes 307200 + 640 * 240 = 460800 bytes.
        out.resize(lumaBytes + size_t(width) * ((height + 1) / 2));
        const auto convert
            = pixelFormatCode == CameraPixelFormat::nv21 ? libyuv::ARGBToNV21 : libyuv::ARGBToNV12;
        convert(picture, stride, out.data(), width, out.data() + lumaBytes, width, width, height);
        return;
    }
    case CameraPixelFormat::i420: {
        const int chromaWidth = (width + 1) / 2;
        const size_t chromaSize = size_t(chromaWidth) * ((height + 1) / 2);
        out.resize(lumaBytes + 2 * chromaSize);
        uint8_t* cb = out.data() + lumaBytes;
        libyuv::ARGBToI420(
            picture, stride, out.data(), width, cb, chromaWidth, cb + chromaSize, chromaWidth, width, height);
        return;
    }
    case CameraPixelFormat::motionJpeg:
    case CameraPixelFormat::jpeg:
        // The key comes from the same width, frame number and colour as the picture; a mismatch
        // would splice this counter onto rows with the bar elsewhere.
        m_jpeg.encode(out, m_picture, width, height, FakeCameraPattern::counterRows,
            FakeCameraPattern::background(width, frameNumber, solid));
        return;
    default:
        out.clear();
        return;
    }
}

} // namespace tessaroy::platform
