// The colour a symbol is drawn in: that of its most opaque pixel, opaque.
#pragma once

#include <QColor>

#include <QImage>
#include <QPixmap>
#include <cstdlib>

namespace tessaroy::test {

inline QColor symbolInk(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QColor ink(0, 0, 0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor seen = image.pixelColor(x, y); seen.alpha() > ink.alpha())
                ink = seen;
    ink.setAlpha(255);
    return ink;
}

// Equal but for the rounding of an antialiased, premultiplied tint.
inline bool nearColour(const QColor& seen, const QColor& wanted)
{
    constexpr int tolerance = 2;
    return std::abs(seen.red() - wanted.red()) <= tolerance
        && std::abs(seen.green() - wanted.green()) <= tolerance
        && std::abs(seen.blue() - wanted.blue()) <= tolerance;
}

} // namespace tessaroy::test
