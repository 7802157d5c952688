// The plain-text labels the hub's pieces are made of: a text in a text style, optionally in the
// secondary colour, and the capsule badges that count projects or show a frame size. Data
// texts are never read as markup. Factory functions; main thread only.
#pragma once

#include "Platform/Ui/FontRole.h"

#include <QFont>
#include <QLabel>

namespace tessaroy::views {

class HubLabel {
public:
    enum class Colour { primary, secondary };

    static QLabel* make(const QString& text, platform::FontRole role, Colour colour = Colour::primary,
        QFont::Weight weight = QFont::Normal);
    static QLabel* badge(const QString& text, platform::FontRole role);
    // A card's title: headline text of medium weight, wrapped to at most two lines.
    static QLabel* cardTitle(const QString& text);
    // A symbol drawn as a picture, `sizePixels` square.
    static QLabel* symbol(std::string_view symbolName, int sizePixels);
    // The symbol in `color` alone, whatever colours the icon theme draws it in.
    static QLabel* symbol(std::string_view symbolName, int sizePixels, const QColor& color);
    // The colour of secondary texts, for symbols beside them.
    static QColor secondaryColour();
};

} // namespace tessaroy::views
