// An asset's square thumbnail: its colour as a gradient from 30 % to 10 %, its symbol in that
// colour at 24 points and a colour dot in the bottom-right corner, at any size; and the image
// that follows the pointer while an asset card is dragged. Free functions; main thread.
#pragma once

#include <QPixmap>

class QPainter;
class QRectF;

namespace tessaroy::studio {
class StudioAsset;
}

namespace tessaroy::views {

void paintAssetThumbnail(QPainter& painter, const QRectF& rect, const studio::StudioAsset& asset);
QPixmap assetDragPreview(const studio::StudioAsset& asset, double devicePixelRatio = 1);

} // namespace tessaroy::views
