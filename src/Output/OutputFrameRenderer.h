// Draws one program picture onto an output picture through the output mapping: the picture is first
// fitted whole into the output (aspect kept, letterboxed on black), then that full-output box is
// squeezed to the mapping's box, turned clockwise about the box's centre and faded by its opacity,
// on black. Bilinear, by the output mapping kernel. Pure; any thread.
#pragma once

#include "Output/OutputMapping.h"

#include <QImage>
#include <QSize>
#include <QTransform>

namespace tessaroy::output {

class OutputFrameRenderer {
public:
    static QImage render(const QImage& picture, QSize outputSize, const OutputMapping& mapping);
    // The same into an RGB32 picture of the output's size that the caller owns alone, so a renderer
    // can draw into the same few pictures again instead of a new one per frame.
    static void renderInto(const QImage& picture, const OutputMapping& mapping, QImage& output);
    // Output pixels of the full-output box to output pixels of the mapped box, for painters that show
    // the mapping the same way.
    static QTransform placement(QSize outputSize, const OutputMapping& mapping);
};

} // namespace tessaroy::output
