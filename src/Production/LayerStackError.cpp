/*
 * Maps a refused edit to its fixed text; a value outside the enumeration yields an empty string.
 */
#include "Production/LayerStackError.h"

namespace tessaroy::production {

QString layerStackErrorText(LayerStackError error)
{
    switch (error) {
    case LayerStackError::positionOutOfRange:
        return QStringLiteral("The layer position is outside the layer stack.");
    }
    return {};
}

} // namespace tessaroy::production
