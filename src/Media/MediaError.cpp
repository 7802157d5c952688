/*
 * Puts an error into words: a fixed text for its kind, followed by `detail` for the kinds that
 * carry one.
 */
#include "Media/MediaError.h"

namespace tessaroy::media {

QString MediaError::errorDescription() const
{
    switch (kind) {
    case Kind::unsupportedFormat:
        return QStringLiteral("Unsupported media format: ") + detail;
    case Kind::copyFailed:
        return QStringLiteral("Failed to copy media: ") + detail;
    case Kind::metadataExtractionFailed:
        return QStringLiteral("Failed to extract metadata: ") + detail;
    // Leaves the switch for the text below it; `detail` plays no part here.
    case Kind::noProjectURL:
        break;
    }
    return QStringLiteral("No project URL specified");
}

} // namespace tessaroy::media
