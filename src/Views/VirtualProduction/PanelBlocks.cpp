/*
 * Builds the small widgets the side panels are put together from. The makers return fresh widgets
 * without a parent, so the caller must lay them out or delete them. Text goes through panelText or
 * oneLine, symbols through symbolLabel, and cards through panelCard, which hands back the column
 * to fill. Colours reach the style sheets as cssColor text, and badges append to the declarations
 * panelText has put on the label. Objects and feeds are read once, at the call: nothing here
 * follows them afterwards, so a change shows when the widget is built anew.
 */
#include "Views/VirtualProduction/PanelBlocks.h"

#include "Views/VirtualProduction/ScreenColors.h"

#include "Views/Controls/ElidedLabel.h"
#include "Views/VirtualProduction/RoundedCard.h"
#include "Views/VirtualProduction/StudioTools/StudioToolsStyle.h"

#include "Platform/Ui/SymbolIcon.h"
#include "Views/Style/DarkScrollBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaroy::views {

QColor colorForObjectType(studio::StudioTool type)
{
    using studio::StudioTool;
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new tool. Staging, and a value outside the enum, falls through to gray.
    switch (type) {
    case StudioTool::select:
        return ScreenColors::purple;
    case StudioTool::ledWall:
        return ScreenColors::blue;
    case StudioTool::camera:
        return ScreenColors::orange;
    case StudioTool::setPiece:
        return ScreenColors::green;
    case StudioTool::light:
        return ScreenColors::yellow;
    case StudioTool::staging:
        break;
    }
    return ScreenColors::gray;
}

QString cssColor(const QColor& color)
{
    // The channels go in as 0 to 255 but alpha as a fraction from 0 to 1: opaque white becomes
    // "rgba(255, 255, 255, 1)".
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

// Sets the size and weight in the style sheet rather than with setFont, so a font set on the label
// later would not change the size. Use the QFont overload where a font role is wanted.
QLabel* panelText(const QString& text, const QColor& color, int pixelSize, bool bold)
{
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; %3 background: transparent;")
                             .arg(cssColor(color))
                             .arg(pixelSize)
                             .arg(bold ? QStringLiteral("font-weight: 600;") : QString()));
    return label;
}

QLabel* panelText(const QString& text, const QColor& color, const QFont& font)
{
    auto* label = new QLabel(text);
    label->setFont(font);
    // Bare declarations without a selector, ending in a semicolon: shortcutRow, activeFeedRow and
    // badge append more to this text, and their later background wins over the transparent one.
    // Wrapping it in a selector block would break them.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(color)));
    return label;
}

QLabel* oneLine(const QString& text, const QColor& color, const QFont& font)
{
    auto* label = new ElidedLabel(Qt::ElideRight);
    label->setFullText(text);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(color)));
    return label;
}

// The pixmap is drawn for the label's pixel ratio at this moment and is not drawn again if the
// label moves to a screen with another ratio.
QLabel* symbolLabel(const char* symbol, const QColor& color, int size, int frameWidth)
{
    auto* label = new QLabel;
    label->setPixmap(
        platform::SymbolIcon::tinted(symbol, QSize(size, size), color, label->devicePixelRatioF()));
    label->setProperty("symbolName", QString::fromLatin1(symbol));
    // Zero or a negative width means the default: a symbol of 16 gets a frame of 20, while
    // statsCard asks for 24 so that its texts start at the same place whatever the symbol.
    label->setFixedWidth(frameWidth > 0 ? frameWidth : size + 4);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

// `column` is purely an output: whatever it held is overwritten. The layout belongs to the card's
// inner part, so it must not be used once the card is deleted.
RoundedCard* panelCard(const char* objectName, QVBoxLayout*& column, const QMargins& padding, int radius,
    TahoeDesign::Material material)
{
    auto* card = new RoundedCard(radius, material, 0.5);
    card->setObjectName(QString::fromUtf8(objectName));
    // The padding counts from the card's edge. With the 0.5 outline the card keeps a margin of 1,
    // and addPaddedPart takes that 1 off again: a padding of 16 becomes 1 + 15.
    column = card->addPaddedPart(padding, 8);
    return card;
}

QWidget* sectionHeader(const char* symbol, const QString& title, const QColor& color)
{
    QVBoxLayout* column = nullptr;
    RoundedCard* card
        = panelCard("sectionHeader", column, QMargins(20, 16, 20, 16), 12, TahoeDesign::Material::ultraThin);
    const QFont font = platform::font(platform::FontRole::title3, QFont::DemiBold);
    auto* row = new QHBoxLayout;
    // The symbol is as tall as the title's font, so the two stay matched if the font role changes.
    // A font 20 high gives a symbol of 20 in a frame 24 wide.
    row->addWidget(symbolLabel(symbol, color, QFontMetrics(font).height()));
    QLabel* shown = panelText(title, ScreenColors::primaryText, font);
    shown->setObjectName(QStringLiteral("sectionHeaderTitle"));
    row->addWidget(shown);
    row->addStretch();
    column->addLayout(row);
    return card;
}

QWidget* statsCard(const QString& title, const QString& value, const QColor& color, const char* symbol)
{
    QVBoxLayout* column = nullptr;
    RoundedCard* card = panelCard("statsCard", column, QMargins(12, 10, 12, 10), 10);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    QLabel* icon = symbolLabel(symbol, color, 16, 24);
    icon->setFixedHeight(24);
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(panelText(
        title, ScreenColors::secondaryText, platform::font(platform::FontRole::caption, QFont::Medium)));
    QLabel* shown = panelText(
        value, ScreenColors::primaryText, platform::font(platform::FontRole::footnote, QFont::DemiBold));
    shown->setObjectName(QStringLiteral("statsValue"));
    // The label shows the bare value; the accessible name joins the title to it, so a screen
    // reader says "Cameras: 3" and not just "3".
    shown->setAccessibleName(title + QStringLiteral(": ") + value);
    texts->addWidget(shown);
    row->addLayout(texts);
    row->addStretch();
    column->addLayout(row);
    return card;
}

// The title is already the column's first entry on return, so what the caller adds comes below it,
// 8 apart as panelCard sets.
QWidget* propertySection(const QString& title, QVBoxLayout*& column)
{
    RoundedCard* card = panelCard("propertySection", column, QMargins(16, 16, 16, 16), 12);
    QLabel* shown = panelText(title.toUpper(), TahoeDesign::withOpacity(Qt::white, 0.7),
        StudioToolsStyle::systemFont(14, QFont::DemiBold));
    shown->setObjectName(QStringLiteral("propertySectionTitle"));
    column->addWidget(shown);
    return card;
}

// Widens the icon with clear pixels on its right to push the title away. A `gap` of 4 or less adds
// nothing, so the title can't come closer than the style puts it.
void setButtonSymbol(QPushButton* button, const char* symbol, int side, const QColor& color, int gap)
{
    // The style puts 4 between icon and text; the icon's clear right edge makes up the rest.
    constexpr int styleGap = 4;
    const qreal ratio = button->devicePixelRatioF();
    // Sized in device pixels: side 12 and gap 8 give 12 + (8 - 4) = 16 by 12, which at a ratio of
    // 2 is a pixmap of 32 by 24. The ratio set next lets the painter work in the 16 by 12 units.
    QPixmap icon(QSize(side + std::max(0, gap - styleGap), side) * ratio);
    icon.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined until filled, and the extra strip on the right is never
    // drawn on.
    icon.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is shared with the icon; a pixmap
        // must not be copied while it is being painted on.
        QPainter painter(&icon);
        painter.drawPixmap(0, 0, platform::SymbolIcon::tinted(symbol, QSize(side, side), color, ratio));
    }
    button->setIcon(icon);
    // The icon size has to include the clear strip, 16 by 12 in the example above; a smaller one
    // would scale symbol and strip down together.
    button->setIconSize(icon.deviceIndependentSize().toSize());
}

QPushButton* modernButton(
    const QString& title, const char* symbol, const QColor& color, std::function<void()> action)
{
    auto* button = new QPushButton(title);
    setButtonSymbol(button, symbol, 12, color, 8);
    button->setProperty("symbolName", QString::fromLatin1(symbol));
    button->setFont(platform::font(platform::FontRole::caption, QFont::Medium));
    button->setCursor(Qt::PointingHandCursor);
    // Style sheets draw whole-pixel borders: the hairline is one pixel here.
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 8px;"
        " padding: 8px 12px; text-align: left; }"
        " QPushButton:disabled { color: rgba(174, 174, 178, 0.5); background: rgba(255, 255, 255, 0.04); }")
                              .arg(cssColor(ScreenColors::primaryText),
                                  cssColor(TahoeDesign::withOpacity(color, 0.1)),
                                  cssColor(TahoeDesign::withOpacity(color, 0.2))));
    // The button is also the context, so the connection and the stored action go when the button
    // does. What the action captures must live as long as the button can be clicked, and the
    // action must not be empty, since calling an empty std::function throws.
    QObject::connect(button, &QPushButton::clicked, button, std::move(action));
    return button;
}

QWidget* shortcutRow(const QString& key, const QString& description)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The weight is set on a copy of the monospaced font within the lambda, so the font can be
    // passed on in one expression.
    QLabel* keyBadge = panelText(key, ScreenColors::white, [] {
        QFont keys = platform::monospacedFont(platform::FontRole::caption);
        keys.setWeight(QFont::DemiBold);
        return keys;
    }());
    keyBadge->setObjectName(QStringLiteral("shortcutKey"));
    keyBadge->setFixedSize(24, 20);
    keyBadge->setAlignment(Qt::AlignCenter);
    // The quaternary fill under a hairline at 20 %; style sheets draw whole pixels.
    keyBadge->setStyleSheet(keyBadge->styleSheet()
        + QStringLiteral(" background: %1; border: 1px solid %2; border-radius: 4px;")
              .arg(cssColor(TahoeDesign::withOpacity(Qt::white, 0.08)),
                  cssColor(TahoeDesign::withOpacity(Qt::white, 0.2))));
    layout->addWidget(keyBadge);
    layout->addWidget(
        panelText(description, ScreenColors::secondaryText, platform::font(platform::FontRole::caption)));
    layout->addStretch();
    return row;
}

QWidget* selectedObjectRow(const studio::StudioObject& object)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("selectedObjectRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(dot(colorForObjectType(object.type), 8));
    QLabel* name = oneLine(
        object.name, ScreenColors::primaryText, platform::font(platform::FontRole::caption, QFont::Medium));
    name->setObjectName(QStringLiteral("selectedObjectName"));
    // The stretch gives the name all the width the dot leaves, and a name too long for it is cut
    // rather than widening the panel.
    layout->addWidget(name, 1);
    return row;
}

QColor connectionStatusColor(devices::CameraFeed::ConnectionStatus::Color color)
{
    using Color = devices::CameraFeed::ConnectionStatus::Color;
    // Secondary, and a value outside the enum, ends at the secondary text colour below.
    switch (color) {
    case Color::orange:
        return ScreenColors::orange;
    case Color::green:
        return ScreenColors::green;
    case Color::red:
        return ScreenColors::red;
    case Color::secondary:
        break;
    }
    return ScreenColors::secondaryText;
}

QWidget* activeFeedRow(const devices::CameraFeed& feed, bool isSelected)
{
    auto* row = new QFrame;
    row->setObjectName(QStringLiteral("activeFeedRow"));
    // The selector ties the fill to this row by its object name, so the labels inside don't take
    // it on. Renaming the row means changing both style sheets too.
    row->setStyleSheet(isSelected
            ? QStringLiteral("QFrame#activeFeedRow { background: %1; border-radius: 6px; }")
                  .arg(cssColor(TahoeDesign::withOpacity(ScreenColors::blue, 0.1)))
            : QStringLiteral("QFrame#activeFeedRow { background: transparent; }"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(8);
    QLabel* status = dot(connectionStatusColor(feed.connectionStatus->color()), 6);
    status->setObjectName(QStringLiteral("feedStatusDot"));
    layout->addWidget(status);
    layout->addWidget(oneLine(QString::fromStdString(feed.device().displayName), ScreenColors::primaryText,
                          platform::font(platform::FontRole::caption, QFont::Medium)),
        1);
    // The badge depends on there being a preview image, not on the connection status: the dot and
    // the badge can tell different things.
    if (!feed.previewImage->isNull()) {
        QLabel* live = panelText(QStringLiteral("LIVE"), ScreenColors::white,
            platform::font(platform::FontRole::caption2, QFont::Bold));
        live->setObjectName(QStringLiteral("feedLiveBadge"));
        // Half the badge's final height, for round ends. The hint is taken before the padding is
        // set, so the 4 adds its 2 above and 2 below: a text 14 high gives (14 + 4) / 2 = 9.
        // Measuring after the style sheet below would count the padding twice.
        const int capsule = (live->sizeHint().height() + 4) / 2;
        live->setStyleSheet(live->styleSheet()
            + QStringLiteral(" background: %1; border-radius: %2px; padding: 2px 6px;")
                  .arg(cssColor(ScreenColors::green))
                  .arg(capsule));
        layout->addWidget(live);
    }
    return row;
}

QWidget* propertyRow(const QString& label, const QString& value)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const QFont font = StudioToolsStyle::systemFont(14, QFont::Medium);
    QLabel* name = panelText(label + QStringLiteral(":"), TahoeDesign::withOpacity(Qt::white, 0.6), font);
    name->setObjectName(QStringLiteral("propertyLabel"));
    // A fixed width lines up the values of rows stacked in one section.
    name->setFixedWidth(60);
    name->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    layout->addWidget(name);
    QLabel* shown = panelText(value, ScreenColors::white, font);
    shown->setObjectName(QStringLiteral("propertyValue"));
    shown->setAccessibleName(label + QStringLiteral(": ") + value);
    layout->addWidget(shown);
    layout->addStretch();
    return row;
}

// The shorter overloads fill in defaults and end in the last one, which alone does the styling.
QLabel* badge(const QString& text, const QColor& color)
{
    return badge(text, color, TahoeDesign::withOpacity(color, 0.2), 4);
}

QLabel* badge(const QString& text, const QColor& color, const QColor& background, int radius)
{
    return badge(
        text, color, background, radius, platform::font(platform::FontRole::caption2, QFont::DemiBold));
}

QLabel* badge(
    const QString& text, const QColor& color, const QColor& background, int radius, const QFont& font)
{
    QLabel* label = panelText(text, color, font);
    label->setStyleSheet(label->styleSheet()
        + QStringLiteral(" background: %1; border-radius: %2px; padding: 2px 6px;")
              .arg(cssColor(background))
              .arg(radius));
    return label;
}

QLabel* dot(const QColor& color, int side)
{
    auto* shown = new QLabel;
    shown->setFixedSize(side, side);
    // Half the side as the radius makes the square a circle. Dividing by 2.0 keeps odd sides
    // exact: 7 gives 3.5.
    shown->setStyleSheet(
        QStringLiteral("background: %1; border-radius: %2px;").arg(cssColor(color)).arg(side / 2.0));
    return shown;
}

QScrollArea* rowsScroll(
    QWidget* rows, const char* objectName, const QString& accessibleName, int maximumHeight)
{
    auto* scroll = new QScrollArea;
    DarkScrollBar::applyTo(scroll);
    scroll->setObjectName(QString::fromLatin1(objectName));
    scroll->setAccessibleName(accessibleName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Measured once, so `rows` must be filled before the call; rows added later scroll within the
    // old height. With a maximum of 300, rows 120 high give 120 and rows 500 high give 300.
    scroll->setFixedHeight(std::min(rows->sizeHint().height(), maximumHeight));
    // The scroll area owns `rows` from here on.
    scroll->setWidget(rows);
    return scroll;
}

} // namespace tessaroy::views
