// Draws a picture over a widget's painted region one rectangle at a time. Under a clip of many
// rectangles (a masked widget's rounded corners) Qt's raster engine blends an image span by span
// on its own thread pool, whose wake-ups cost more than the blend; under a single rectangle it
// blends or copies in one pass on the painting thread. Main thread only.
#pragma once

class QImage;
class QPainter;
class QRectF;
class QRegion;

namespace tessaroy::views {

// `image` stretched over `target` (in the painter's coordinates), drawn only inside `region`.
void drawImageOverRegion(QPainter& painter, const QRegion& region, const QRectF& target, const QImage& image);

} // namespace tessaroy::views
