// What the director panel's cards share: texts in a named style and colour, and the tinted,
// rounded card backgrounds. Free functions; main thread.
#pragma once

#include "Platform/Ui/FontRole.h"

#include <QColor>
#include <QString>

#include <string_view>

class QFrame;
class QLabel;
class QVBoxLayout;

namespace tessaroy::views {
class ElidedLabel;
}

namespace tessaroy::views::panel {

// A colour as a style sheet writes it, its opacity included.
QString cssColour(const QColor& colour);
QColor secondaryColour();
QColor accentColour();
// A label in `role`, `colour` (the default text colour when invalid).
QLabel* text(const QString& content, platform::FontRole role, QColor colour = {},
    QFont::Weight weight = QFont::Normal);
// A one-line label for a name that may be long: it is cut with an ellipsis to the room it is given
// instead of widening the panel, and keeps the whole name as its tooltip and accessible name.
ElidedLabel* elidedText(const QString& content, platform::FontRole role, QColor colour = {},
    QFont::Weight weight = QFont::Normal);
void setColour(QLabel& label, QColor colour);
// A symbol `side` square in one colour.
QLabel* symbol(std::string_view symbolName, int side, QColor colour);
// The card look: `fill` behind, corners of `radius`, and a 2-wide `border` when it is valid.
void setCardLook(QFrame& card, QColor fill, int radius, QColor border = {});
// Gives `card` the faint card look and a column of 8 apart that opens with `title` in semibold.
QVBoxLayout* titledCardColumn(QFrame& card, const QString& objectName, const QString& title);
// A small bold badge: white text on `fill`, corners of 4.
QLabel* badge(const QString& content, platform::FontRole role, QColor fill, int paddingX, int paddingY);

} // namespace tessaroy::views::panel
