/*
 * Computes picture rows through nested producers: `row` sizes the buffer, moves `y` inside the
 * extent and calls the producer, which may ask its source image in the same way. Moving and
 * cropping wrap a copy of the image in a new producer, and intermediate rows are borrowed from a
 * per-thread stock.
 */
#include "Effects/EffectImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessaroy::effects {

namespace {

std::vector<std::unique_ptr<PixelRow>>& scratchStock()
{
    thread_local std::vector<std::unique_ptr<PixelRow>> stock;
    return stock;
}

} // namespace

EffectImage::ScratchRow::ScratchRow()
{
    auto& stock = scratchStock();
    if (stock.empty()) {
        row_ = std::make_unique<PixelRow>();
    } else {
        row_ = std::move(stock.back());
        stock.pop_back();
    }
}

EffectImage::ScratchRow::~ScratchRow()
{
    scratchStock().push_back(std::move(row_));
}

EffectImage::RowsAround::RowsAround(const EffectImage& image, int y)
{
    image.row(y - 1, *above);
    image.row(y, *centre);
    image.row(y + 1, *below);
}

EffectImage::EffectImage(cv::Rect extent, RowProducer producer)
    : node_(std::make_shared<Node>(Node {extent, std::move(producer)}))
{
}

void EffectImage::row(int y, PixelRow& row) const
{
    const cv::Rect& e = extent();
    row.resize(e.width);
    if (e.empty())
        return;
    node_->producer(std::clamp(y, e.y, e.y + e.height - 1), row);
}

EffectImage EffectImage::translated(double dx, double dy) const
{
    cv::Rect moved = extent();
    const int stepY = int(std::lround(dy));
    moved.x += int(std::lround(dx));
    moved.y += stepY;
    // Only `y` needs mapping, because values are stored relative to the extent's left edge: after
    // a shift by 3, row 5 reads source row 2.
    return EffectImage(moved, [source = *this, stepY](int y, PixelRow& row) { source.row(y - stepY, row); });
}

EffectImage EffectImage::cropped(cv::Rect rect) const
{
    const cv::Rect inside = extent() & rect;
    if (inside.x == extent().x && inside.width == extent().width)
        return EffectImage(inside, [source = *this](int y, PixelRow& row) { source.row(y, row); });
    return EffectImage(inside, [source = *this, inside](int y, PixelRow& row) {
        ScratchRow whole;
        source.row(y, *whole);
        // A source extent starting at x 10 and cropped to start at 25 skips 15 values per plane;
        // `row` already has the cropped width.
        const int skip = inside.x - source.extent().x;
        for (auto c : {PixelRow::blue, PixelRow::green, PixelRow::red, PixelRow::alpha})
            std::copy_n(whole->plane(c) + skip, inside.width, row.plane(c));
    });
}

} // namespace tessaroy::effects
