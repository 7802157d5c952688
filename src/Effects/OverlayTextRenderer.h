// Draws one line of text into a new texture: the font of that design name (a fontconfig stand-in, the
// default family when none matches) at `fontSize` pixels (one point to one pixel), in `color`, with an
// optional soft drop shadow (black at half opacity, 2 pixels right and down, blurred over 4 pixels).
// The texture is the measured text plus a margin of 8 pixels with the shadow and 2 without, each side
// rounded up; premultiplied BGRA, first row at the top. Stateless; any thread that may use QPainter on
// images.
#pragma once

#include "Platform/Gfx/Texture.h"

#include <QColor>
#include <QString>

namespace tessaroy::effects {

class OverlayTextRenderer {
public:
    OverlayTextRenderer() = delete;

    // Null when the text measures zero in either direction or no picture can be made.
    static platform::SharedTexture makeTexture(
        const QString& text, const QString& fontName, double fontSize, const QColor& color, bool shadow);
};

} // namespace tessaroy::effects
