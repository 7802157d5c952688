// What a widget paints that changes only with its size, kept as a picture of its pixels: a repaint
// over it (under a child that shows a live picture) draws one image instead of painting again.
// Main thread only.
#pragma once

#include <QImage>

#include <functional>

class QPainter;
class QRectF;
class QWidget;

namespace tessaroy::views {

class PaintedPicture {
public:
    using Painting = std::function<void(QPainter&, const QRectF& bounds)>;

    // The picture at `widget`'s size and pixel ratio, painted by `paint` on transparent when either
    // changed or after `forget`.
    const QImage& of(const QWidget& widget, const Painting& paint);
    void forget();

private:
    QImage picture_;
};

} // namespace tessaroy::views
