// Why a layer stack refused an edit. Plain enumeration with fixed texts; any thread.
#pragma once

#include <QString>

namespace tessaroy::production {

enum class LayerStackError { positionOutOfRange };

QString layerStackErrorText(LayerStackError error);

} // namespace tessaroy::production
