/*
 * Maps each link state to a fixed system colour, except that notAsked leaves the switch and takes
 * the caller's colour, as would a value outside the enumerators.
 */
#include "Views/Director/PTZLinkColour.h"

#include "Views/Style/TahoeDesign.h"

namespace tessaroy::views {

QColor ptzLinkColour(director::PTZLink link, QColor notAskedColour)
{
    switch (link) {
    case director::PTZLink::connected:
        return TahoeDesign::SystemColors::green;
    case director::PTZLink::notAnswering:
        return TahoeDesign::SystemColors::orange;
    case director::PTZLink::disconnected:
        return TahoeDesign::SystemColors::red;
    case director::PTZLink::notAsked:
        break;
    }
    return notAskedColour;
}

} // namespace tessaroy::views
