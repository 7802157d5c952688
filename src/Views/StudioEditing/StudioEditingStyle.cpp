/*
 * Builds the labels, icons, colours and style rules used across the editing panels, as free
 * functions that keep no state. Symbols end up as pixmaps of a fixed size and colour, so a change
 * of either means setting the symbol again. Text colours go either through a widget's palette or
 * through style-sheet rules switched by a property on the label.
 */
#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Style/TahoeDesign.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QStyle>

namespace tessaroy::views::StudioEditingStyle {

QLabel* symbol(const char* name, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    setSymbol(label, name, size);
    return label;
}

QLabel* symbol(const char* name, int size, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    setSymbol(label, name, size, color);
    return label;
}

// The name is also kept as a property, since it cannot be read back from the pixmap.
void setSymbol(QLabel* label, const char* name, int size)
{
    label->setPixmap(platform::SymbolIcon::icon(name).pixmap(size, size));
    label->setProperty("symbolName", QString::fromLatin1(name));
}

// The pixmap is drawn for the label's device pixel ratio at the time of the call and is not redone
// here if that ratio changes later.
void setSymbol(QLabel* label, const char* name, int size, const QColor& color)
{
    label->setPixmap(
        platform::SymbolIcon::tinted(name, QSize(size, size), color, label->devicePixelRatioF()));
    label->setProperty("symbolName", QString::fromLatin1(name));
}

QIcon eyeIcon(bool visible, double devicePixelRatio)
{
    const int side = symbolSide(platform::FontRole::caption);
    return platform::SymbolIcon::tinted(visible ? "eye" : "eye.slash", QSize(side, side),
        visible ? TahoeDesign::Colors::primaryText : TahoeDesign::Colors::secondaryText, devicePixelRatio);
}

int symbolSide(platform::FontRole role)
{
    return QFontMetrics(platform::font(role)).height();
}

// Labels, buttons and text fields take their text colour from different palette roles, so all
// three are set. The widget's other colours stay as they were.
void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

QColor secondaryTextColor(const QWidget* widget)
{
    return widget->palette().color(QPalette::PlaceholderText);
}

// The rule with the property is more specific than the plain QLabel one, so it wins for secondary
// labels. name() writes the colours without their alpha.
QString darkPanelTextRules()
{
    return QStringLiteral("QLabel, QCheckBox, QPushButton#objectNameButton { color: %1; }"
                          " QLabel[secondaryText=\"true\"] { color: %2; }")
        .arg(TahoeDesign::Colors::primaryText.name(), TahoeDesign::Colors::secondaryText.name());
}

void setSecondaryText(QLabel* label, bool secondary)
{
    label->setProperty("secondaryText", secondary);
    // A property in a selector takes effect on the next polish.
    label->style()->unpolish(label);
    label->style()->polish(label);
}

// Adding the symbol and the title to the row makes them children of the header, which then owns
// them.
QWidget* sectionHeader(const QString& title, const char* symbolName, QWidget* parent)
{
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(
        symbol(symbolName, symbolSide(platform::FontRole::callout), TahoeDesign::SystemColors::blue));
    auto* text = new QLabel(title);
    QFont font = platform::font(platform::FontRole::callout);
    font.setWeight(QFont::DemiBold);
    text->setFont(font);
    row->addWidget(text);
    row->addStretch();
    return header;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    // The colour is written with its alpha in front; the plain form of name() would drop it and
    // draw the line opaque.
    line->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.3).name(QColor::HexArgb)));
    return line;
}

// The two alphas multiply: a colour of alpha 0.5 at opacity 0.8 comes out at 0.4. The product must
// stay within 0 to 1, or Qt returns an invalid colour.
QColor colorOf(const osg::Vec4& color, double opacity)
{
    return QColor::fromRgbF(color.r(), color.g(), color.b(), static_cast<float>(color.a() * opacity));
}

} // namespace tessaroy::views::StudioEditingStyle
