/*
 * Lays a chevron, symbol, title and count inside a button that has no text of its own, and leaves
 * chevron and count blank until show() is called; the owner calls it again whenever either
 * changes.
 */
#include "Views/StudioEditing/OutlinerSectionHeader.h"

#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Platform/Ui/FontRole.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tessaroy::views {

OutlinerSectionHeader::OutlinerSectionHeader(const QString& title, const char* symbol, QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("outlinerSectionHeader"));
    setAccessibleName(title);
    setFlat(true);
    // The colour is written with its alpha, as plain #RRGGBB would turn the 10 % tint opaque.
    setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border-radius: 4px; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.1).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    m_chevron = new QLabel;
    row->addWidget(m_chevron);
    row->addWidget(StudioEditingStyle::symbol(symbol,
        StudioEditingStyle::symbolSide(platform::FontRole::caption), TahoeDesign::SystemColors::blue));
    auto* text = new QLabel(title);
    QFont font = platform::font(platform::FontRole::caption);
    font.setWeight(QFont::Medium);
    text->setFont(font);
    row->addWidget(text);
    row->addStretch();
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("outlinerCount"));
    m_count->setFont(platform::font(platform::FontRole::caption2));
    row->addWidget(m_count);
    // A push button sizes itself by its own text and icon, both empty here, and ignores the
    // layout; without this the header could be squashed.
    setMinimumHeight(row->sizeHint().height());
}

// Hides QWidget::show(), so show() without arguments does not compile on this type.
void OutlinerSectionHeader::show(bool expanded, int count)
{
    StudioEditingStyle::setSymbol(m_chevron, expanded ? "chevron.down" : "chevron.right",
        StudioEditingStyle::symbolSide(platform::FontRole::caption), TahoeDesign::Colors::secondaryText);
    setProperty("expanded", expanded);
    m_count->setText(QString::number(count));
}

} // namespace tessaroy::views
