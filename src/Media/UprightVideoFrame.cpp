/*
 * Converts a bi-planar 4:2:0 buffer to ARGB and then turns it: bit depth picks the libyuv
 * converter, range picks the matrix, and an unusable picture or a failed conversion gives a null
 * image.
 */
#include "Media/UprightVideoFrame.h"

#include <QTransform>

#include <libyuv/convert_argb.h>

#include <cstdint>

namespace tessaroy::media {

QImage UprightVideoFrame::of(const platform::SharedPixelBuffer& picture, int rotationDegrees)
{
    using Format = platform::PixelBufferFormat;
    if (!picture)
        return {};
    const Format format = picture->format();
    const bool tenBit = format == Format::p010VideoRange || format == Format::p010FullRange;
    if (!tenBit && format != Format::nv12VideoRange && format != Format::nv12FullRange)
        return {};
    const bool full = format == Format::nv12FullRange || format == Format::p010FullRange;
    // Both tables hold BT.601 coefficients and differ in range. Video-range luma puts black at 16,
    // so the full-range table would show it as dark grey.
    const libyuv::YuvConstants* matrix = full ? &libyuv::kYuvJPEGConstants : &libyuv::kYuvI601Constants;
    QImage image(picture->width(), picture->height(), QImage::Format_ARGB32);
    const auto luma = picture->plane(0);
    const auto chroma = picture->plane(1);
    // The 16-bit converter counts its strides in samples.
    const int failed = tenBit
        ? libyuv::P010ToARGBMatrix(reinterpret_cast<const std::uint16_t*>(luma.data),
            int(luma.bytesPerRow / 2), reinterpret_cast<const std::uint16_t*>(chroma.data),
            int(chroma.bytesPerRow / 2), image.bits(), int(image.bytesPerLine()), matrix, picture->width(),
            picture->height())
        : libyuv::NV12ToARGBMatrix(luma.data, int(luma.bytesPerRow), chroma.data, int(chroma.bytesPerRow),
            image.bits(), int(image.bytesPerLine()), matrix, picture->width(), picture->height());
    if (failed)
        return {};
    // Qt's y axis points down, so a positive angle turns clockwise. At 90 a 1920×1080 picture
    // comes out 1080×1920; at 0 the extra pass is skipped.
    return rotationDegrees == 0 ? image : image.transformed(QTransform().rotate(rotationDegrees));
}

} // namespace tessaroy::media
