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
    // The inverse turn of the output pixel's offset from the box centre, stepped along the row.
    const double offsetX = 0.5 - g.centreX;
    const double offsetY = y + 0.5 - g.centreY;
    double turnedX = offsetX * g.cosine + offsetY * g.sine;
    double turnedY = -offsetX * g.sine + offsetY * g.cosine;
    const double toViewX = g.outputWidth / g.boxWidth;
    const double toViewY = g.outputHeight / g.boxHeight;
    const int lastX = input.width - 1;
    const int lastY = input.height - 1;
    for (int x = 0; x < output.width; ++x, turnedX += g.cosine, turnedY -= g.sine) {
        std::uint8_t* pixel = row + std::size_t(x) * 4;
        // Where the pixel lies in the unmapped full-output view, then in the fitted picture.
        const double viewX = turnedX * toViewX + g.outputWidth / 2;
        const double viewY = turnedY * toViewY + g.outputHeight / 2;
        if (!(viewX >= g.fitX && viewX < g.fitX + g.fitWidth && viewY >= g.fitY
                && viewY < g.fitY + g.fitHeight)
            || !(std::abs(turnedX) < g.boxWidth / 2 && std::abs(turnedY) < g.boxHeight / 2)) {
            writeBlack(pixel);
            continue;
        }
        const double sourceX = (viewX - g.fitX) / g.fitFactor - 0.5;
        const double sourceY = (viewY - g.fitY) / g.fitFactor - 0.5;
        if (filter == OutputMappingKernel::Filter::nearest) {
            const int sx = std::clamp(int(std::lround(sourceX)), 0, lastX);
            const int sy = std::clamp(int(std::lround(sourceY)), 0, lastY);
            const std::uint8_t* source
                = input.bytes + input.bytesPerRow * std::size_t(sy) + std::size_t(sx) * 4;
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = std::uint8_t((source[channel] * opacity256) >> 8);
            pixel[3] = 255;
            continue;
        }
        const double floorX = std::floor(sourceX);
        const double floorY = std::floor(sourceY);
        const int fx = int((sourceX - floorX) * 256);
        const int fy = int((sourceY - floorY) * 256);
        const int x0 = std::clamp(int(floorX), 0, lastX);
        const int x1 = std::clamp(int(floorX) + 1, 0, lastX);
        const int y0 = std::clamp(int(floorY), 0, lastY);
        const int y1 = std::clamp(int(floorY) + 1, 0, lastY);
        const std::uint8_t* top = input.bytes + input.bytesPerRow * std::size_t(y0);
        const std::uint8_t* bottom = input.bytes + input.bytesPerRow * std::size_t(y1);
        for (int channel = 0; channel < 3; ++channel) {
            const int upper = top[x0 * 4 + channel] * (256 - fx) + top[x1 * 4 + channel] * fx;
            const int lower = bottom[x0 * 4 + channel] * (256 - fx) + bottom[x1 * 4 + channel] * fx;
            const int value = (upper * (256 - fy) + lower * fy) >> 16;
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
