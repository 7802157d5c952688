/*
 * Builds the whole gallery in the constructor: a header row with the title and a count badge, then
 * a grid with a card for each entry of the template table. Badge and grid read the same table, so
 * the number shown matches the cards. Every card receives its own copy of the callback, and
 * nothing is rebuilt afterwards.
 */
#include "Views/NewProject/TemplatesSection.h"

#include "Platform/Json/RawValue.h"
#include "Views/Hub/AdaptiveGridLayout.h"
#include "Views/Hub/HubLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessaroy::views {

TemplatesSection::TemplatesSection(TemplatePreviewCard::Callback onCreateFromTemplate, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("templatesSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* header = new QHBoxLayout;
    header->addWidget(HubLabel::make(
        tr("Project Templates"), platform::FontRole::title2, HubLabel::Colour::primary, QFont::DemiBold));
    header->addStretch();
    const auto templates = project::rawValueTable(project::ProjectTemplate {});
    QLabel* count = HubLabel::badge(tr("%1 templates").arg(templates.size()), platform::FontRole::caption);
    count->setObjectName(QStringLiteral("templateCountBadge"));
    header->addWidget(count);
    column->addLayout(header);
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("templateGrid"));
    // 200 points is the least a column may measure; the one spacing constant serves both
    // directions.
    m_grid = new AdaptiveGridLayout(minimumColumnWidth, spacing, spacing, grid);
    for (const auto& entry : templates)
        m_grid->addWidget(new TemplatePreviewCard(entry.value, onCreateFromTemplate));
    column->addWidget(grid);
}

int TemplatesSection::columnCount() const
{
    return m_grid->columnCount();
}

} // namespace tessaroy::views
