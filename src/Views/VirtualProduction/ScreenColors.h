// The named colours of the virtual production screen: its messages, cards and symbols.
#pragma once

#include "Views/Style/TahoeDesign.h"

#include <QColor>

namespace tessaroy::views {

namespace ScreenColors {
using Colors = TahoeDesign::SystemColors;
inline const QColor& green = Colors::green;
inline const QColor& orange = Colors::orange;
inline const QColor& red = Colors::red;
inline const QColor& blue = Colors::blue;
inline const QColor& yellow = Colors::yellow;
inline const QColor& gray = Colors::gray;
inline const QColor& purple = Colors::purple;
inline const QColor cyan {50, 173, 230};
inline const QColor white {255, 255, 255};
inline const QColor& primaryText = TahoeDesign::Colors::primaryText;
inline const QColor& secondaryText = TahoeDesign::Colors::secondaryText;
inline const QColor tertiaryText {120, 120, 128};
} // namespace ScreenColors

} // namespace tessaroy::views
