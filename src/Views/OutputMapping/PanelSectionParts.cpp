/*
 * Builds the small widgets the panel's sections share and works out their text colours. The
 * builders return widgets without a parent, so the caller has to place them in a layout or give
 * them one. For colours, secondaryTextColor() passes the palette's placeholder colour through
 * readableTextColor(), which mixes it step by step until the contrast suffices, and colorStyle()
 * turns the result into a style rule.
 */
#include "Views/OutputMapping/PanelSectionParts.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Style/TahoeDesign.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

namespace tessaroy::views {

namespace {

constexpr double readableContrast = 4.5;

QColor mixed(QColor from, QColor to, double share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
        float(from.greenF() + (to.greenF() - from.greenF()) * share),
        float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

} // namespace

QLabel* panelSectionTitle(const QString& text)
{
    auto* title = new QLabel(text);
    title->setAccessibleName(text);
    QFont font = platform::font(platform::FontRole::subheadline);
    font.setWeight(QFont::Medium);
    title->setFont(font);
    return title;
}

QLabel* panelCaption(const QString& objectName)
{
    auto* caption = new QLabel;
    caption->setObjectName(objectName);
    caption->setFont(platform::font(platform::FontRole::caption));
    // The new label has no parent to take a palette from, so the application's is used, and the
    // colour is fixed in the style sheet at this point.
    caption->setStyleSheet(colorStyle(secondaryTextColor(QApplication::palette())));
    return caption;
}

void setPanelText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setAccessibleName(text);
}

void setWrappingPanelText(QLabel* label, const QString& text)
{
    // A zero-width space after each slash gives the line a place to break without showing.
    // replace() works in place, hence the copy; the accessible name and the tooltip get the text
    // without the added characters.
    label->setText(QString(text).replace(QLatin1Char('/'), QStringLiteral("/\u200b")));
    label->setAccessibleName(text);
    label->setToolTip(text);
}

QPushButton* panelButton(const QString& text, const QString& objectName)
{
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    return button;
}

QPushButton* prominentPanelButton(const QString& text, const QString& objectName)
{
    QPushButton* button = panelButton(text, objectName);
    // name() yields #rrggbb with no alpha, so the disabled fill spells out the three channels to
    // add its 40%.
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none;"
                                         " border-radius: 6px; padding: 4px 12px; }"
                                         " QPushButton:disabled { background: rgba(%2, %3, %4, 40%); }")
                              .arg(TahoeDesign::Colors::accentFill.name())
                              .arg(TahoeDesign::Colors::accentFill.red())
                              .arg(TahoeDesign::Colors::accentFill.green())
                              .arg(TahoeDesign::Colors::accentFill.blue()));
    return button;
}

QLabel* panelSymbol(const char* symbolName, int sizePixels)
{
    auto* symbol = new QLabel;
    symbol->setPixmap(platform::SymbolIcon::icon(symbolName).pixmap(sizePixels, sizePixels));
    symbol->setProperty("symbolName", QString::fromLatin1(symbolName));
    return symbol;
}

QIcon tintedSymbolIcon(const char* symbolName, QColor color)
{
    const QIcon source = platform::SymbolIcon::icon(symbolName);
    QIcon tinted;
    for (const int sizePixels : {16, 22, 32}) {
        QPixmap pixmap = source.pixmap(sizePixels, sizePixels);
        QPainter painter(&pixmap);
        // The symbol's own shape, in the colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), color);
        // Painting has to end before the pixmap is handed to the icon.
        painter.end();
        tinted.addPixmap(pixmap);
    }
    return tinted;
}

QColor readableTextColor(QColor wanted, const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    // The contrast is measured on the colour as it appears, so a translucent one is first laid
    // over the window.
    const QColor opaque = TahoeDesign::over(wanted, window);
    // Towards black on a light window, towards white on a dark one.
    const QColor extreme = window.lightnessF() >= 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    constexpr int steps = 20;
    // Shares run 0, 0.05, 0.10 up to 0.95, and the first that reaches the ratio wins. Step 0 is
    // the colour itself, so one that already reads well comes back unmixed; if no step is enough,
    // plain black or white is returned.
    for (int step = 0; step < steps; ++step) {
        const QColor candidate = mixed(opaque, extreme, double(step) / steps);
        if (TahoeDesign::contrastRatio(candidate, window) >= readableContrast)
            return candidate;
    }
    return extreme;
}

QColor secondaryTextColor(const QPalette& palette)
{
    return readableTextColor(palette.color(QPalette::PlaceholderText), palette);
}

QString colorStyle(QColor color)
{
    return QStringLiteral("color: %1;").arg(color.name());
}

} // namespace tessaroy::views
