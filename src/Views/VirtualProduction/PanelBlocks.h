// The side panels' building blocks: cards on a translucent dark surface with a hairline outline,
// symbols in a role colour. Each maker returns a new widget for the caller's layout. Main thread only.
#pragma once

#include "Studio/StudioObject.h"
#include "Studio/StudioTool.h"

#include "Devices/CameraFeed.h"
#include "Platform/Ui/FontRole.h"
#include "Views/Style/TahoeDesign.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace tessaroy::views {

class RoundedCard;

QColor colorForObjectType(studio::StudioTool type);
QString cssColor(const QColor& color);
// A line of text in the panels' look, on a clear background.
QLabel* panelText(const QString& text, const QColor& color, int pixelSize, bool bold = false);
QLabel* panelText(const QString& text, const QColor& color, const QFont& font);
// One line of text, cut with an ellipsis where it is too long.
QLabel* oneLine(const QString& text, const QColor& color, const QFont& font);
// The symbol in its colour, centred in a frame `frameWidth` wide (four more than the symbol unless
// given); its name in the property "symbolName".
QLabel* symbolLabel(const char* symbol, const QColor& color, int size = 16, int frameWidth = 0);

// A card with a hairline outline, padded by `padding`, whose column the caller fills.
RoundedCard* panelCard(const char* objectName, QVBoxLayout*& column, const QMargins& padding, int radius,
    TahoeDesign::Material material = TahoeDesign::Material::regular);
// The header of a panel or panel block: symbol, title, then space.
QWidget* sectionHeader(const char* symbol, const QString& title, const QColor& color);
QWidget* statsCard(const QString& title, const QString& value, const QColor& color, const char* symbol);
// A titled section (the title shown in capitals) whose column the caller fills.
QWidget* propertySection(const QString& title, QVBoxLayout*& column);
// The symbol `side` high in `color` as the button's icon, its title `gap` beyond it.
void setButtonSymbol(QPushButton* button, const char* symbol, int side, const QColor& color, int gap);
QPushButton* modernButton(
    const QString& title, const char* symbol, const QColor& color, std::function<void()> action);
QWidget* shortcutRow(const QString& key, const QString& description);
QWidget* selectedObjectRow(const studio::StudioObject& object);
// The colour a feed's connection status is shown in.
QColor connectionStatusColor(devices::CameraFeed::ConnectionStatus::Color color);
QWidget* activeFeedRow(const devices::CameraFeed& feed, bool isSelected);
QWidget* propertyRow(const QString& label, const QString& value);
// A list of `rows` that is as tall as its rows up to `maximumHeight` and scrolls beyond: its column
// neither squeezes it nor gives it spare room.
QScrollArea* rowsScroll(
    QWidget* rows, const char* objectName, const QString& accessibleName, int maximumHeight);
// A small rounded text badge, on its colour at 20 % unless another background is given.
QLabel* badge(const QString& text, const QColor& color);
QLabel* badge(const QString& text, const QColor& color, const QColor& background, int radius);
QLabel* badge(
    const QString& text, const QColor& color, const QColor& background, int radius, const QFont& font);
// A filled circle `side` wide.
QLabel* dot(const QColor& color, int side);

} // namespace tessaroy::views
