/*
 * Builders for the panel's labels and cards. The label makers return widgets without a parent,
 * which the caller places in a layout. Fonts and text colours go through one helper, while
 * backgrounds, corners and borders are written as style sheets with colours from cssColour.
 */
#include "Views/Director/Panel/PanelStyle.h"

#include "Views/Controls/ElidedLabel.h"
#include "Views/Style/TahoeDesign.h"

#include "Platform/Ui/SymbolIcon.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace tessaroy::views::panel {

QString cssColour(const QColor& colour)
{
    // The opacity is written with three decimals, 0.2 as 0.200, and with a point in every locale,
    // as a style sheet needs.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alphaF(), 0, 'f', 3);
}

QColor secondaryColour()
{
    return TahoeDesign::Colors::secondaryText;
}

QColor accentColour()
{
    return TahoeDesign::SystemColors::accent;
}

namespace {

// A template so that the caller gets back the label type it passed in. Normal weight means "leave
// the role's own weight", so it does not lighten a role that is heavier by itself.
template<typename Label>
Label* styled(Label* label, platform::FontRole role, QColor colour, QFont::Weight weight)
{
    QFont font = platform::font(role);
    if (weight != QFont::Normal)
        font.setWeight(weight);
    label->setFont(font);
    if (colour.isValid())
        setColour(*label, colour);
    return label;
}

} // namespace

QLabel* text(const QString& content, platform::FontRole role, QColor colour, QFont::Weight weight)
{
    auto* label = new QLabel(content);
    // Plain text keeps a name that contains markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    return styled(label, role, colour, weight);
}

ElidedLabel* elidedText(const QString& content, platform::FontRole role, QColor colour, QFont::Weight weight)
{
    // Cutting in the middle keeps both the start and the end of a long name.
    auto* label = styled(new ElidedLabel(Qt::ElideMiddle), role, colour, weight);
    label->setFullText(content);
    return label;
}

QLabel* symbol(std::string_view symbolName, int side, QColor colour)
{
    auto* label = new QLabel;
    // Keeps the name on the label, since the pixmap does not tell which symbol it shows. The
    // length is passed because a string view need not end in a null.
    label->setProperty("symbolName", QString::fromLatin1(symbolName.data(), qsizetype(symbolName.size())));
    label->setPixmap(platform::SymbolIcon::tinted(symbolName, QSize(side, side), colour, 2));
    return label;
}

void setColour(QLabel& label, QColor colour)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

void setCardLook(QFrame& card, QColor fill, int radius, QColor border)
{
    // Scoped to the card's own name, so the cards and labels inside keep their own looks.
    if (card.objectName().isEmpty())
        card.setObjectName(QStringLiteral("directorCard"));
    // The rule matches by object name, so renaming the card afterwards would lose its look. With
    // no name set, radius 8 and no border it reads "QFrame#directorCard { background: rgba(...);
    // border-radius: 8px; border: none; }".
    card.setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: %3px; border: %4; }")
                           .arg(card.objectName(), cssColour(fill))
                           .arg(radius)
                           .arg(border.isValid() ? QStringLiteral("2px solid ") + cssColour(border)
                                                 : QStringLiteral("none")));
}

QVBoxLayout* titledCardColumn(QFrame& card, const QString& objectName, const QString& title)
{
    // The name must be set first, because setCardLook writes it into the style rule.
    card.setObjectName(objectName);
    setCardLook(card, TahoeDesign::withOpacity(secondaryColour(), 0.05), 8);
    // Becomes the card's own layout and belongs to it. A widget holds one layout, so call this
    // once for each card.
    auto* column = new QVBoxLayout(&card);
    column->setSpacing(8);
    column->addWidget(text(title, platform::FontRole::subheadline, {}, QFont::DemiBold));
    return column;
}

QLabel* badge(const QString& content, platform::FontRole role, QColor fill, int paddingX, int paddingY)
{
    auto* label = text(content, role, Qt::white, QFont::Bold);
    // Style sheets give vertical padding first, hence paddingY before paddingX: 6 across and 2
    // down becomes "2px 6px".
    label->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: %1; border-radius: 4px; padding: %2px %3px; }")
            .arg(cssColour(fill))
            .arg(paddingY)
            .arg(paddingX));
    return label;
}

} // namespace tessaroy::views::panel
