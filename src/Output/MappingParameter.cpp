/*
 * Gives each mapping parameter its fixed, untranslated label for the editor.
 */
#include "Output/MappingParameter.h"

namespace tessaroy::output {

QString displayName(MappingParameter parameter)
{
    switch (parameter) {
    case MappingParameter::positionX:
        return QStringLiteral("Position X");
    case MappingParameter::positionY:
        return QStringLiteral("Position Y");
    case MappingParameter::width:
        return QStringLiteral("Width");
    case MappingParameter::height:
        return QStringLiteral("Height");
    case MappingParameter::rotation:
        return QStringLiteral("Rotation");
    case MappingParameter::scale:
        return QStringLiteral("Scale");
    case MappingParameter::opacity:
        // Opacity leaves the switch for the return at the end, so a value outside the enum reads
        // "Opacity" too.
        break;
    }
    return QStringLiteral("Opacity");
}

} // namespace tessaroy::output
