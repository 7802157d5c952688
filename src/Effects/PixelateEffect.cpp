/*
 * Builds a mosaic lazily. `encode` reads the cell size from the render state and hands
 * `pixellated` to the image stages, which gets back an image whose row function computes one
 * output row on request. Column edges and centres are worked out once and shared by all rows,
 * while the cell row is found anew for each row. Both directions put cell i's start at floor(i *
 * size), so fractional sizes tile without gaps.
 */
#include "Effects/PixelateEffect.h"

#include "Effects/BuiltInEffectSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace tessaroy::effects {

PixelateEffect::PixelateEffect()
    : BaseVideoEffect(displayName, EffectCategory::distortion, "squareshape.split.3x3")
{
    parameters = BuiltInEffectSupport::parameterTable({{"pixelSize", "Pixel Size", 8, {2, 50}, 1}});
}

namespace {

// The cell of `cellSize` that holds pixel `p` of a line: the last one that starts at or before it.
int cellOf(int p, double cellSize)
{
    // The division is only a first guess, as starts are rounded down: with size 2.5 cell 1 starts
    // at 2, yet 2 / 2.5 gives cell 0, and the first loop moves it on to 1.
    int cell = int(std::floor(p / cellSize));
    while (std::floor((cell + 1) * cellSize) <= p)
        ++cell;
    while (cell > 0 && std::floor(cell * cellSize) > p)
        --cell;
    return cell;
}

int centreOf(int cell, double cellSize, int length)
{
    // With size 8 and length 10, cell 1 has its centre at 12, which the clamp moves to 9. `length`
    // must be at least 1.
    return std::clamp(int(std::floor((cell + 0.5) * cellSize)), 0, length - 1);
}

} // namespace

EffectImage PixelateEffect::pixellated(const EffectImage& source, double cellSize)
{
    // NaN and infinity become 1. A size of at least 1 also moves each column's right edge on by a
    // pixel or more, so the loop below ends.
    const double cell = std::isfinite(cellSize) ? std::max(cellSize, 1.0) : 1.0;
    const int width = source.extent().width;
    // Per cell column, where it ends and the column it takes its colour from; the same for every row.
    struct Column {
        int right;
        int centre;
    };
    auto columns = std::make_shared<std::vector<Column>>();
    for (int i = 0, left = 0; left < width; ++i) {
        columns->push_back({std::min(width, int(std::floor((i + 1) * cell))), centreOf(i, cell, width)});
        left = columns->back().right;
    }
    return EffectImage(source.extent(), [source, cell, columns](int y, PixelRow& row) {
        const cv::Rect& extent = source.extent();
        EffectImage::ScratchRow centres;
        // One source row serves the whole output row. `y` counts in extent coordinates, cells from
        // the extent's top, hence the subtraction and the addition.
        source.row(extent.y + centreOf(cellOf(y - extent.y, cell), cell, extent.height), *centres);
        for (auto c : {PixelRow::blue, PixelRow::green, PixelRow::red, PixelRow::alpha}) {
            const float* in = centres->plane(c);
            float* out = row.plane(c);
            int left = 0;
            for (const Column& column : *columns) {
                std::fill(out + left, out + column.right, in[column.centre]);
                left = column.right;
            }
        }
    });
}

platform::SharedTexture PixelateEffect::encode(const EffectRenderState& state,
    const platform::SharedTexture& input, const platform::SharedTexture& output,
    platform::CommandBuffer& commandBuffer, const platform::Device& device) const
{
    if (!state.isEnabled || !input)
        return input;
    const double cell = state.value("pixelSize", 8);
    return BuiltInEffectSupport::encodeImageStages(
        input, output, [cell](EffectImage image) { return pixellated(image, cell); }, commandBuffer, device);
}

} // namespace tessaroy::effects
