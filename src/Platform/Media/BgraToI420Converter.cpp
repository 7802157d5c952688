#include "Platform/Media/BgraToI420Converter.h"

#include <libyuv/convert_from_argb.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>

#include <algorithm>

extern "C" {
#include <libavutil/frame.h>
}

namespace tessaroy::platform {

BgraToI420Converter::BgraToI420Converter(int width, int height)
    : width_(width)
    , height_(height)
{
}

bool BgraToI420Converter::convert(const Texture& picture, AVFrame& frame)
{
    if (picture.pixelFormat() != PixelFormat::bgra8Unorm || !picture.bytes() || picture.width() <= 0
        || picture.height() <= 0)
        return false;
    const std::uint8_t* source = picture.bytes();
    int sourceStride = int(picture.bytesPerRow());
    if (picture.width() != width_ || picture.height() != height_) {
        const int stride = width_ * 4;
        if (letterboxedFromWidth_ != picture.width() || letterboxedFromHeight_ != picture.height()) {
            // Opaque black around the fitted picture; only the picture's rectangle is redrawn later.
            letterboxed_.assign(std::size_t(stride) * std::size_t(height_), 0);
            libyuv::ARGBRect(letterboxed_.data(), stride, 0, 0, width_, height_, 0xff000000u);
            letterboxedFromWidth_ = picture.width();
            letterboxedFromHeight_ = picture.height();
        }
        const double scale
            = std::min(double(width_) / picture.width(), double(height_) / picture.height());
        const int fittedWidth = std::clamp(int(picture.width() * scale + 0.5), 1, width_);
        const int fittedHeight = std::clamp(int(picture.height() * scale + 0.5), 1, height_);
        const int left = (width_ - fittedWidth) / 2;
        const int top = (height_ - fittedHeight) / 2;
        std::uint8_t* target = letterboxed_.data() + std::size_t(top) * std::size_t(stride) + std::size_t(left) * 4;
        if (libyuv::ARGBScale(source, sourceStride, picture.width(), picture.height(), target, stride,
                fittedWidth, fittedHeight, libyuv::kFilterBilinear)
            != 0)
            return false;
        source = letterboxed_.data();
        sourceStride = stride;
    }
    // libyuv's ARGB is B, G, R, A in memory: our BGRA.
    return libyuv::ARGBToI420(source, sourceStride, frame.data[0], frame.linesize[0], frame.data[1],
               frame.linesize[1], frame.data[2], frame.linesize[2], width_, height_)
        == 0;
}

} // namespace tessaroy::platform
