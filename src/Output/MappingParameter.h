// The adjustable components of an output mapping, named as the editor shows them.
#pragma once

#include <QString>

namespace tessaroy::output {

enum class MappingParameter { positionX, positionY, width, height, rotation, scale, opacity };

// "Position X", "Position Y", "Width", "Height", "Rotation", "Scale", "Opacity".
QString displayName(MappingParameter parameter);

} // namespace tessaroy::output
