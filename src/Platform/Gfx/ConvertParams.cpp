/*
 * Turns a matrix, range and bit depth into the numbers that take normalised samples to RGB. The
 * coefficients depend on the matrix alone, the offsets and scales on range and depth, so the two
 * are filled in separately. `defaults` and `forPixelBuffer` both go through `make`.
 */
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

ConvertParams ConvertParams::make(YCbCrMatrix matrix, ColorRange range, bool toneMap, bool swap, int bitDepth)
{
    const Coefficients c = coefficientsFor(matrix);
    ConvertParams params;
    // Luma adds equally to red, green and blue; Cb leaves red alone and Cr leaves blue alone,
    // hence the two zeros.
    params.yuv2rgb[0][0] = params.yuv2rgb[0][1] = params.yuv2rgb[0][2] = 1.0f;
    params.yuv2rgb[1][0] = 0.0f;
    params.yuv2rgb[1][1] = c.cbToGreen;
    params.yuv2rgb[1][2] = c.cbToBlue;
    params.yuv2rgb[2][0] = c.crToRed;
    params.yuv2rgb[2][1] = c.crToGreen;
    params.yuv2rgb[2][2] = 0.0f;
    if (bitDepth > 8) {
        // Codes of a `bitDepth` sample in the high bits of a 16-bit sample normalised by 65535.
        const double step = double(1 << (16 - bitDepth));
        // For 10 bits `step` is 64 and `levels` is 4: one code moves the 16-bit sample by 64, and
        // each 8-bit code spans four.
        const double levels = double(1 << (bitDepth - 8));
        constexpr double unit = 65535.0;
        if (range == ColorRange::video) {
            // Black at 10 bits is 64 * 64 / 65535, about 0.0625. White, code 940, less that offset
            // and times `yScale` gives 1.
            params.yOffset = float(16.0 * levels * step / unit);
            params.uvOffset = float(128.0 * levels * step / unit);
            params.yScale = float(unit / (219.0 * levels * step));
            params.uvScale = float(unit / (224.0 * levels * step));
        } else {
            // The top code 1023 is stored as 65472, not 65535, so the scale is slightly above 1.
            const double maximum = double((1 << bitDepth) - 1) * step;
            params.yOffset = 0.0f;
            params.uvOffset = float(double(1 << (bitDepth - 1)) * step / unit);
            params.yScale = float(unit / maximum);
            params.uvScale = float(unit / maximum);
        }
    } else if (range == ColorRange::video) {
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
    const bool tenBit = buffer.format() == PixelBufferFormat::p010VideoRange
        || buffer.format() == PixelBufferFormat::p010FullRange;
    return make(buffer.ycbcrMatrix(), buffer.colorRange(), toneMap, swap, tenBit ? 10 : 8);
}

} // namespace tessaroy::platform
