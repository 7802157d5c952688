/*
 * Shows one template as a framed card with two looks. The constructor builds the labels once;
 * setSelected then restyles frame, symbol and texts together, without making new widgets. A click
 * only runs the callback and leaves the look alone. The card changes when its owner calls
 * setSelected, so the selection itself is decided outside.
 */
#include "Views/NewProject/TemplateCard.h"

#include "Platform/Json/RawValue.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Hub/ProjectDetailTexts.h"

#include "Platform/Ui/SymbolIcon.h"
#include "Views/Style/TahoeDesign.h"

#include <QFontMetrics>
#include <QVBoxLayout>

namespace tessaroy::views {

TemplateCard::TemplateCard(project::ProjectTemplate projectTemplate, bool isSelected,
    std::function<void()> onSelect, QWidget* parent)
    : HoverCard(parent)
    , m_template(projectTemplate)
    , m_onSelect(std::move(onSelect))
{
    // A string_view need not end in a null character, so the length is passed along. The resulting
    // object name is also the selector in setSelected's style sheets and has to be set before that
    // call.
    const std::string_view id = platform::rawValue(projectTemplate);
    setObjectName(QStringLiteral("templateCard_") + QString::fromUtf8(id.data(), qsizetype(id.size())));
    setAccessibleName(project::displayName(projectTemplate));
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    m_symbol = new QLabel;
    m_symbol->setObjectName(QStringLiteral("templateSymbol"));
    // The label holds just a pixmap; the property keeps the symbol's name readable from it.
    m_symbol->setProperty("symbolName", project::icon(projectTemplate));
    column->addWidget(m_symbol, 0, Qt::AlignHCenter);
    m_name = HubLabel::make(project::displayName(projectTemplate), platform::FontRole::caption,
        HubLabel::Colour::primary, QFont::Medium);
    m_name->setObjectName(QStringLiteral("templateName"));
    m_name->setAlignment(Qt::AlignHCenter);
    m_name->setWordWrap(true);
    // Room for two lines at most: with a line spacing of 14 the limit is 28, and a longer name is
    // cut off.
    m_name->setMaximumHeight(m_name->fontMetrics().lineSpacing() * 2);
    column->addWidget(m_name);
    for (const auto& [objectName, text] :
        {std::pair {
             "templateResolution", ProjectDetailTexts::resolutionText(project::resolution(projectTemplate))},
            std::pair {"templateFrameRate",
                ProjectDetailTexts::frameRateText(project::frameRate(projectTemplate))}}) {
        // A template without a resolution or frame rate still gets its label, left empty.
        QLabel* label = HubLabel::make(text.value_or(QString()), platform::FontRole::caption2);
        label->setObjectName(QString::fromLatin1(objectName));
        label->setAlignment(Qt::AlignHCenter);
        column->addWidget(label);
        m_details.append(label);
    }
    // Comes last because it styles the symbol, the name and the detail labels, which must all
    // exist by now.
    setSelected(isSelected);
}

void TemplateCard::setSelected(bool selected)
{
    m_isSelected = selected;
    // Both looks have a border one pixel wide, transparent when selected, so the content does not
    // shift. The object name in the selector keeps the frame's style off the labels, since QLabel
    // is a QFrame too. HexArgb carries the border's 0.3 opacity, which a plain name() would drop.
    setStyleSheet(selected ? QStringLiteral("QFrame#%1 { background: %2; border: 1px solid transparent;"
                                            " border-radius: 8px; }")
                                 .arg(objectName(), TahoeDesign::SystemColors::accent.name())
                           : QStringLiteral("QFrame#%1 { background: palette(base); border: 1px solid %2;"
                                            " border-radius: 8px; }")
                                 .arg(objectName(),
                                     TahoeDesign::withOpacity(palette().color(QPalette::PlaceholderText), 0.3)
                                         .name(QColor::HexArgb)));
    // The symbol in white on the accent, in the accent on the card's own background.
    const int symbolSide = QFontMetrics(platform::font(platform::FontRole::title2)).height();
    m_symbol->setPixmap(
        platform::SymbolIcon::tinted(project::icon(m_template).toStdString(), QSize(symbolSide, symbolSide),
            selected ? QColor(Qt::white) : TahoeDesign::SystemColors::accent, devicePixelRatioF()));
    m_name->setStyleSheet(selected ? QStringLiteral("color: white;") : QString());
    // An alpha of 204 out of 255 is 80 percent white, a step fainter than the name.
    for (QLabel* label : m_details)
        label->setStyleSheet(selected ? QStringLiteral("color: rgba(255, 255, 255, 204);")
                                      : QStringLiteral("color: palette(placeholder-text);"));
}

void TemplateCard::clicked()
{
    // The callback must not be empty: calling an empty std::function throws.
    m_onSelect();
}

} // namespace tessaroy::views
