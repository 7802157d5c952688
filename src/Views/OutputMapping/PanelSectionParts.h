// Pieces every section of the output mapping panel is made of: its title, a caption in the
// secondary colour, a labelled button and a symbol, each with its accessible name, and the text
// colours that stay readable on the window they are drawn on.
#pragma once

#include <QColor>
#include <QString>

class QIcon;
class QLabel;
class QPalette;
class QPushButton;

namespace tessaroy::views {

QLabel* panelSectionTitle(const QString& text);
QLabel* panelCaption(const QString& objectName);
void setPanelText(QLabel* label, const QString& text);
// For a wrapping label that may hold long paths: a break is allowed after every slash, and the text
// as it is goes to the accessible name and the tooltip.
void setWrappingPanelText(QLabel* label, const QString& text);
QPushButton* panelButton(const QString& text, const QString& objectName);
// A labelled button filled with the accent colour, for the one action a row leads with.
QPushButton* prominentPanelButton(const QString& text, const QString& objectName);
// The symbol's icon at `sizePixels`, named for the symbol so checks can tell which it is.
QLabel* panelSymbol(const char* symbolName, int sizePixels);
// The symbol's icon drawn in one colour.
QIcon tintedSymbolIcon(const char* symbolName, QColor color);
// `wanted` darkened or lightened, as little as it takes, to read at 4.5:1 on the palette's window.
QColor readableTextColor(QColor wanted, const QPalette& palette);
// The secondary text colour, readable on the palette's window.
QColor secondaryTextColor(const QPalette& palette);
QString colorStyle(QColor color);

} // namespace tessaroy::views
