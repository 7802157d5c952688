// Which installed fontconfig family stands in for a font name the design uses.
// Free functions; any thread.
#pragma once

#include <QFont>
#include <QString>

#include <string_view>

namespace tessaroy::platform {

// Accepts family names ("Helvetica Neue") and PostScript names ("HelveticaNeue-Bold");
// an unknown name gets the default sans-serif family.
QString fontconfigFamily(std::string_view designFontName);

// A font of that name at `pixelSize`, with the weight and slant a PostScript suffix names.
QFont fontNamed(std::string_view designFontName, int pixelSize);

} // namespace tessaroy::platform
