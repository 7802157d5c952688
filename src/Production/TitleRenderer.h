// Draws the text of a title layer into a premultiplied BGRA picture of its box: bold, in the title's
// colour and alignment, wrapped, vertically centred, shrunk to fit the box down to a fifth of its size.
// The font size counts pixels of the composited frame, so a title keeps its place relative to the
// picture on every monitor, recording and stream. Placeholders (a layer whose source is missing) are
// white caption text on black.
//
// Stateless; any thread (it paints only into images of its own).
#pragma once

#include "Production/TitleOverlay.h"

#include "Platform/Gfx/Texture.h"

#include <QString>

namespace tessaroy::production {

class TitleRenderer {
public:
    static constexpr double minimumScaleFactor = 0.2;

    static platform::SharedTexture renderTitle(const TitleOverlay& title, int width, int height);
    // `canvasHeight` sizes the caption text.
    static platform::SharedTexture renderPlaceholder(
        const QString& text, int width, int height, int canvasHeight);
    // The largest pixel size from `fontSize` down to a fifth of it at which the text fits the box.
    static double fittedPixelSize(const QString& text, double fontSize, int width, int height);
};

} // namespace tessaroy::production
