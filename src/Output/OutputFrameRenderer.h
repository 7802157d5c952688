// Draws one program picture onto an output picture through the output mapping: the picture is first
// fitted whole into the output (aspect kept, letterboxed on black), then that full-output box is
// squeezed to the mapping's box, turned clockwise about the box's centre and faded by its opacity,
// on black. Filtered bilinearly. Pure; any thread.
#pragma once

#include "Output/OutputMapping.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QTransform>

namespace tessaroy::output {

class OutputFrameRenderer {
public:
    static QImage render(const QImage& picture, QSize outputSize, const OutputMapping& mapping);
    // Output pixels of the full-output box to output pixels of the mapped box.
    static QTransform placement(QSize outputSize, const OutputMapping& mapping);
    // The box that shows `picture` whole inside `outputSize`, centred.
    static QRectF fitted(QSize picture, QSize outputSize);
};

} // namespace tessaroy::output
