#include "Platform/Gfx/ConvertParams.h"

namespace tessaroy::platform {

namespace {

struct Coefficients {
    float cbToGreen;
    float cbToBlue;
    float crToRed;
    float crToGreen;
};

Coefficients coefficientsFor(YCbCrMatrix matrix)
{
    switch (matrix) {
    case YCbCrMatrix::bt601:
        return {-0.344136f, 1.772f, 1.402f, -0.714136f};
    case YCbCrMatrix::bt2020:
        return {-0.16455f, 1.8814f, 1.4746f, -0.57135f};
    case YCbCrMatrix::bt709:
    case YCbCrMatrix::unspecified:
        break;
    }
    return {-0.1873f, 1.8556f, 1.5748f, -0.4681f};
}

} // namespace

ConvertParams ConvertParams::make(YCbCrMatrix matrix, ColorRange range, bool toneMap, bool swap)
{
    const Coefficients c = coefficientsFor(matrix);
    ConvertParams params;
    params.yuv2rgb[0][0] = params.yuv2rgb[0][1] = params.yuv2rgb[0][2] = 1.0f;
    params.yuv2rgb[1][0] = 0.0f;
    params.yuv2rgb[1][1] = c.cbToGreen;
    params.yuv2rgb[1][2] = c.cbToBlue;
    params.yuv2rgb[2][0] = c.crToRed;
    params.yuv2rgb[2][1] = c.crToGreen;
    params.yuv2rgb[2][2] = 0.0f;
    if (range == ColorRange::video) {
        params.yOffset = 16.0f / 255.0f;
        params.uvOffset = 128.0f / 255.0f;
        params.yScale = 255.0f / 219.0f;
        params.uvScale = 255.0f / 224.0f;
    } else {
        params.yOffset = 0.0f;
        params.uvOffset = 0.5f;
        params.yScale = 1.0f;
        params.uvScale = 1.0f;
    }
    params.toneMapEnabled = toneMap ? 1.0f : 0.0f;
    params.swapUV = swap ? 1.0f : 0.0f;
    return params;
}

ConvertParams ConvertParams::defaults()
{
    return make(YCbCrMatrix::bt709, ColorRange::full);
}

ConvertParams ConvertParams::forPixelBuffer(const PixelBuffer& buffer, bool toneMap, bool swap)
{
    return make(buffer.ycbcrMatrix(), buffer.colorRange(), toneMap, swap);
}

} // namespace tessaroy::platform
