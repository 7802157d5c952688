#include "Output/OutputMappingKernel.h"

#include "Platform/Gfx/KernelRegistry.h"
#include "Platform/Gfx/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tessaroy::output {

namespace {

// Everything a row needs, in output pixels.
struct Geometry {
    double centreX;
    double centreY;
    double boxWidth;
    double boxHeight;
    double cosine;
    double sine;
    double outputWidth;
    double outputHeight;
    double fitX;
    double fitY;
    double fitWidth;
    double fitHeight;
    double fitFactor;
};

Geometry geometryOf(const OutputMappingKernel::Plane& input, const OutputMappingKernel::MutablePlane& output,
    const OutputMappingUniforms& uniforms)
{
    Geometry g {};
    g.outputWidth = output.width;
    g.outputHeight = output.height;
    g.centreX = (double(uniforms.translation[0]) + 0.5) * output.width;
    g.centreY = (double(uniforms.translation[1]) + 0.5) * output.height;
    g.boxWidth = double(uniforms.scale[0]) * output.width;
    g.boxHeight = double(uniforms.scale[1]) * output.height;
    g.cosine = std::cos(double(uniforms.rotation));
    g.sine = std::sin(double(uniforms.rotation));
    g.fitFactor = std::min(double(output.width) / input.width, double(output.height) / input.height);
    g.fitWidth = input.width * g.fitFactor;
    g.fitHeight = input.height * g.fitFactor;
    g.fitX = (output.width - g.fitWidth) / 2;
    g.fitY = (output.height - g.fitHeight) / 2;
    return g;
}

void writeBlack(std::uint8_t* pixel)
{
    pixel[0] = pixel[1] = pixel[2] = 0;
    pixel[3] = 255;
}

void mapRow(const OutputMappingKernel::Plane& input, const OutputMappingKernel::MutablePlane& output,
    const Geometry& g, int opacity256, OutputMappingKernel::Filter filter, int y)
{
    std::uint8_t* row = output.bytes + output.bytesPerRow * std::size_t(y);
    // The source position is affine along the row: the inverse turn of the pixel's offset from the box
    // centre, scaled from the box to the whole output, then into the fitted picture. In 16.16 fixed point.
    const double toViewX = g.outputWidth / g.boxWidth / g.fitFactor;
    const double toViewY = g.outputHeight / g.boxHeight / g.fitFactor;
    const double offsetX = 0.5 - g.centreX;
    const double offsetY = y + 0.5 - g.centreY;
    const double originX
        = ((offsetX * g.cosine + offsetY * g.sine) * toViewX * g.fitFactor + g.outputWidth / 2 - g.fitX)
            / g.fitFactor
        - 0.5;
    const double originY
        = ((-offsetX * g.sine + offsetY * g.cosine) * toViewY * g.fitFactor + g.outputHeight / 2 - g.fitY)
            / g.fitFactor
        - 0.5;
    constexpr std::int64_t one = 65536;
    std::int64_t sourceX = std::llround(originX * double(one));
    std::int64_t sourceY = std::llround(originY * double(one));
    const std::int64_t stepX = std::llround(g.cosine * toViewX * double(one));
    const std::int64_t stepY = std::llround(-g.sine * toViewY * double(one));
    // Inside both the box (the whole view) and the fitted picture.
    const std::int64_t minX
        = std::llround(((std::max(0.0, g.fitX) - g.fitX) / g.fitFactor - 0.5) * double(one));
    const std::int64_t maxX = std::llround(
        ((std::min(g.outputWidth, g.fitX + g.fitWidth) - g.fitX) / g.fitFactor - 0.5) * double(one));
    const std::int64_t minY
        = std::llround(((std::max(0.0, g.fitY) - g.fitY) / g.fitFactor - 0.5) * double(one));
    const std::int64_t maxY = std::llround(
        ((std::min(g.outputHeight, g.fitY + g.fitHeight) - g.fitY) / g.fitFactor - 0.5) * double(one));
    const int lastX = input.width - 1;
    const int lastY = input.height - 1;
    const bool nearest = filter == OutputMappingKernel::Filter::nearest;
    for (int x = 0; x < output.width; ++x, sourceX += stepX, sourceY += stepY) {
        std::uint8_t* pixel = row + std::size_t(x) * 4;
        if (sourceX < minX || sourceX >= maxX || sourceY < minY || sourceY >= maxY) {
            writeBlack(pixel);
            continue;
        }
        if (nearest) {
            const int sx = std::clamp(int((sourceX + one / 2) >> 16), 0, lastX);
            const int sy = std::clamp(int((sourceY + one / 2) >> 16), 0, lastY);
            const std::uint8_t* source
                = input.bytes + input.bytesPerRow * std::size_t(sy) + std::size_t(sx) * 4;
            pixel[0] = std::uint8_t((source[0] * opacity256) >> 8);
            pixel[1] = std::uint8_t((source[1] * opacity256) >> 8);
            pixel[2] = std::uint8_t((source[2] * opacity256) >> 8);
            pixel[3] = 255;
            continue;
        }
        const int floorX = int(sourceX >> 16);
        const int floorY = int(sourceY >> 16);
        const int fx = int((sourceX >> 8) & 255);
        const int fy = int((sourceY >> 8) & 255);
        const int x0 = std::max(floorX, 0) * 4;
        const int x1 = std::min(floorX + 1, lastX) * 4;
        const std::uint8_t* top = input.bytes + input.bytesPerRow * std::size_t(std::max(floorY, 0));
        const std::uint8_t* bottom
            = input.bytes + input.bytesPerRow * std::size_t(std::min(floorY + 1, lastY));
        for (int channel = 0; channel < 3; ++channel) {
            const int upper = (top[x0 + channel] << 8) + (top[x1 + channel] - top[x0 + channel]) * fx;
            const int lower
                = (bottom[x0 + channel] << 8) + (bottom[x1 + channel] - bottom[x0 + channel]) * fx;
            const int value = ((upper << 8) + (lower - upper) * fy) >> 16;
            pixel[channel] = std::uint8_t((value * opacity256) >> 8);
        }
        pixel[3] = 255;
    }
}

} // namespace

void OutputMappingKernel::run(const Plane& input, const MutablePlane& output,
    const OutputMappingUniforms& uniforms, Filter filter, bool rowsInParallel)
{
    if (output.width <= 0 || output.height <= 0)
        return;
    const Geometry g
        = input.width > 0 && input.height > 0 ? geometryOf(input, output, uniforms) : Geometry {};
    const bool empty = input.width <= 0 || input.height <= 0 || !(g.boxWidth > 0) || !(g.boxHeight > 0)
        || !std::isfinite(g.centreX) || !std::isfinite(g.centreY) || !std::isfinite(g.cosine);
    const int opacity256 = int(std::lround(std::clamp(double(uniforms.opacity), 0.0, 1.0) * 256));
    const auto rows = [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            if (empty) {
                for (int x = 0; x < output.width; ++x)
                    writeBlack(output.bytes + output.bytesPerRow * std::size_t(y) + std::size_t(x) * 4);
                continue;
            }
            mapRow(input, output, g, opacity256, filter, y);
        }
    };
    if (rowsInParallel)
        platform::WorkerPool::shared().parallelFor(output.height, 16, rows);
    else
        rows(0, output.height);
}

void OutputMappingKernel::registerKernels()
{
    for (const Filter filter : {Filter::bilinear, Filter::nearest}) {
        platform::KernelRegistry::shared().add(filter == Filter::bilinear ? bilinearName : fastName,
            [filter](const platform::KernelArguments& arguments) -> std::expected<void, platform::GfxError> {
                platform::Texture* input = arguments.texture(0);
                platform::Texture* output = arguments.texture(1);
                OutputMappingUniforms uniforms;
                if (!input || !output || !output->mutableBytes() || !arguments.readBytes(uniforms))
                    return std::unexpected(platform::GfxError::missingArgument);
                run({input->bytes(), input->bytesPerRow(), input->width(), input->height()},
                    {output->mutableBytes(), output->bytesPerRow(), output->width(), output->height()},
                    uniforms, filter);
                return {};
            });
    }
}

} // namespace tessaroy::output
