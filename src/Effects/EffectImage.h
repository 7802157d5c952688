// A picture recipe for the effects: an extent in pixels (top-left origin) and a way to compute any of its
// rows, run only when the command buffer that renders it runs, because the input texture holds its picture
// only then. Operations build new recipes without touching pixels. Rows are computed on demand, one at a
// time and on any number of threads at once, so the stages of a recipe run fused, row by row, without
// full-frame intermediates; a neighbourhood stage asks its source for the rows around its own. Rows are
// `PixelRow`s (premultiplied float B, G, R, A in 0...255); outside its extent an image is transparent
// black. Cheap to copy; any thread.
#pragma once

#include "Effects/PixelRow.h"

#include <opencv2/core.hpp>

#include <functional>
#include <memory>

namespace tessaroy::effects {

class EffectImage {
public:
    // Writes row `y` (picture coordinates, inside the extent) into `row`, resized to the extent's width;
    // called on any thread, several at once.
    using RowProducer = std::function<void(int y, PixelRow& row)>;

    EffectImage(cv::Rect extent, RowProducer producer);

    const cv::Rect& extent() const { return node_->extent; }

    // Row `y` of the extent; `y` outside the extent's rows is first moved to the nearest one, so borders
    // repeat the outermost row.
    void row(int y, PixelRow& row) const;

    // Moved by whole pixels (offsets are rounded): a positive x moves towards larger x.
    EffectImage translated(double dx, double dy) const;
    // Limited to the part of the extent inside `rect`.
    EffectImage cropped(cv::Rect rect) const;

    // A row for a producer's intermediate values, from a stock kept per thread and given back when the
    // handle goes; nested producers each get their own.
    class ScratchRow {
    public:
        ScratchRow();
        ~ScratchRow();
        ScratchRow(const ScratchRow&) = delete;
        ScratchRow& operator=(const ScratchRow&) = delete;
        PixelRow& operator*() { return *row_; }
        PixelRow* operator->() { return row_.get(); }

    private:
        std::unique_ptr<PixelRow> row_;
    };

    // Rows `y` - 1, `y` and `y` + 1 of `image` in scratch rows, for 3x3 neighbourhood stages.
    struct RowsAround {
        RowsAround(const EffectImage& image, int y);
        ScratchRow above, centre, below;
    };

private:
    struct Node {
        cv::Rect extent;
        RowProducer producer;
    };
    std::shared_ptr<const Node> node_;
};

} // namespace tessaroy::effects
