// Turns one line of styled text into a texture sized to the text, transparent around it, for the title
// and countdown overlays: premultiplied RGBA, first row at the top, the line `padding` pixels in from
// every side (8 with the shadow, 2 without), so descenders and the shadow stay inside. Font names of the
// design map to installed families; an unknown name draws in the default family at the same size.
// No state; any thread (text drawing into images is thread-safe in Qt).
#pragma once

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"

#include <QColor>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>
#include <string_view>

namespace tessaroy::video {

class OverlayTextRenderer {
public:
    // Null for a text with no width or height (an empty text).
    static platform::SharedTexture makeTexture(const std::shared_ptr<platform::Device>& device,
        const QString& text, std::string_view fontName, double fontSize, const QColor& color, bool shadow);

    static int padding(bool shadow) { return shadow ? 8 : 2; }
    // The texture for a line of `textSize` points (one point to one pixel).
    static QSize textureSizeFor(QSizeF textSize, bool shadow);
};

} // namespace tessaroy::video
