/*
 * Gives a layer source its text id by testing for a camera, then for a media file; what is neither
 * is taken as the title.
 */
#include "Production/LayerSource.h"

namespace tessaroy::production {

QString LayerSource::id() const
{
    const auto canonical = [](const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); };
    if (const auto* feedID = cameraFeedID())
        return QStringLiteral("camera-") + canonical(*feedID);
    if (const auto* file = mediaFile())
        return QStringLiteral("media-") + canonical(file->id);
    return QStringLiteral("title-") + canonical(titleOverlay()->id);
}

} // namespace tessaroy::production
