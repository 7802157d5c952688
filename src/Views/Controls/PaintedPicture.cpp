/*
 * Keeps one picture per object and calls the caller's painting again only when the pixel size or
 * ratio no longer matches.
 */
#include "Views/Controls/PaintedPicture.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace tessaroy::views {

const QImage& PaintedPicture::of(const QWidget& widget, const Painting& paint)
{
    const qreal ratio = widget.devicePixelRatioF();
    const QSize pixels(int(std::lround(widget.width() * ratio)), int(std::lround(widget.height() * ratio)));
    if (!picture_.isNull() && picture_.size() == pixels && picture_.devicePixelRatio() == ratio)
        return picture_;
    picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so `paint` works in the widget's own coordinates: 100 wide at
    // ratio 1.5 fills 150 pixels.
    picture_.setDevicePixelRatio(ratio);
    picture_.fill(Qt::transparent);
    QPainter painter(&picture_);
    paint(painter, QRectF(widget.rect()));
    return picture_;
}

void PaintedPicture::forget()
{
    picture_ = QImage();
}

} // namespace tessaroy::views
