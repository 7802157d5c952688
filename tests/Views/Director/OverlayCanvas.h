// A small transparent canvas the overlay tests paint on, and the pixel questions they ask of it.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>

#include <functional>

namespace tessaroy::test {

inline QImage paintedCanvas(QSize size, const std::function<void(QPainter&)>& paint)
{
    QImage canvas(size, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    paint(painter);
    painter.end();
    return canvas;
}

inline bool isColour(const QImage& canvas, int x, int y, QColor colour, int tolerance = 8)
{
    const QColor pixel = canvas.pixelColor(x, y);
    return pixel.alpha() > 200 && std::abs(pixel.red() - colour.red()) <= tolerance
        && std::abs(pixel.green() - colour.green()) <= tolerance && std::abs(pixel.blue() - colour.blue()) <= tolerance;
}

// The longest horizontal run of `colour` on any row.
inline int longestRun(const QImage& canvas, QColor colour)
{
    int longest = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        int run = 0;
        for (int x = 0; x < canvas.width(); ++x) {
            run = isColour(canvas, x, y, colour, 2) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

} // namespace tessaroy::test
