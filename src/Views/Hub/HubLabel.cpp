/*
 * Makes the hub's labels on top of one plain-text builder, which badges and card titles then
 * refine, and draws symbols into labels as pixmaps. The labels come back without a parent, so the
 * caller has to place them in a layout or widget that owns them.
 */
#include "Views/Hub/HubLabel.h"

#include "Platform/Ui/SymbolIcon.h"
#include "Views/Style/TahoeDesign.h"

#include <QGuiApplication>
#include <QPalette>

namespace tessaroy::views {

QLabel* HubLabel::make(const QString& text, platform::FontRole role, Colour colour, QFont::Weight weight)
{
    auto* label = new QLabel(text);
    // Without this QLabel guesses the format, and a project titled "<b>x</b>" would show as a bold
    // x.
    label->setTextFormat(Qt::PlainText);
    QFont font = platform::font(role);
    // Normal means "not asked for": the weight that the role's font brings is then kept.
    if (weight != QFont::Normal)
        font.setWeight(weight);
    label->setFont(font);
    if (colour == Colour::secondary)
        label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QLabel* HubLabel::badge(const QString& text, platform::FontRole role)
{
    QLabel* label = make(text, role, Colour::secondary);
    label->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border-radius: 8px;"
                       " padding: 4px 8px; color: palette(placeholder-text); }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.2).name(QColor::HexArgb)));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

QLabel* HubLabel::cardTitle(const QString& text)
{
    QLabel* title = make(text, platform::FontRole::headline, Colour::primary, QFont::Medium);
    title->setWordWrap(true);
    // Measured from the font set in make(): a line spacing of 18 gives a limit of 36. A font set
    // on the label later does not move this limit.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2);
    return title;
}

QLabel* HubLabel::symbol(std::string_view symbolName, int sizePixels)
{
    auto* label = new QLabel;
    label->setPixmap(platform::SymbolIcon::icon(symbolName).pixmap(sizePixels, sizePixels));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel* HubLabel::symbol(std::string_view symbolName, int sizePixels, const QColor& color)
{
    auto* label = new QLabel;
    label->setPixmap(platform::SymbolIcon::tinted(
        symbolName, QSize(sizePixels, sizePixels), color, label->devicePixelRatioF()));
    label->setAlignment(Qt::AlignCenter);
    // A pixmap does not tell which symbol it shows, so the name is kept beside it. The length is
    // passed along because a string_view need not end in a null.
    label->setProperty("symbolName", QString::fromUtf8(symbolName.data(), qsizetype(symbolName.size())));
    return label;
}

QColor HubLabel::secondaryColour()
{
    return QGuiApplication::palette().color(QPalette::PlaceholderText);
}

} // namespace tessaroy::views
