// The colour of a PTZ camera's link dot, the same on its Cameras card and on the monitor's plate.
// Free function; any thread.
#pragma once

#include "Director/Model/PTZLink.h"

#include <QColor>

namespace tessaroy::views {

// Green, orange or red by what the camera last answered; `notAskedColour` while nobody asks it.
QColor ptzLinkColour(director::PTZLink link, QColor notAskedColour);

} // namespace tessaroy::views
