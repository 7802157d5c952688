// Icons for the symbol names the views use: each name maps once, in one table, to a
// freedesktop icon-theme name; a ".slash" symbol the themes lack is its plain symbol struck
// through; when the user's theme and the bundled fallback theme both lack a symbol, a glyph with
// its first letter is drawn instead, so a button never goes blank. Static; main thread only
// (icons are cached).
#pragma once

#include <QIcon>

#include <span>
#include <string_view>

namespace tessaroy::platform {

class SymbolIcon {
public:
    struct Mapping {
        std::string_view symbolName;
        std::string_view themeName;
    };

    static QIcon icon(std::string_view symbolName);
    // The symbol in `color` alone, whatever colours the theme draws it in.
    static QPixmap tinted(
        std::string_view symbolName, QSize size, const QColor& color, qreal devicePixelRatio = 1);
    // The theme name for a symbol, empty when the table lacks it.
    static std::string_view themeName(std::string_view symbolName);
    static std::span<const Mapping> mappings();
    static QIcon drawnFallback(std::string_view symbolName);
};

} // namespace tessaroy::platform
