/*
 * Builds one card per entry of the template table and ties them to the caller's published
 * selection. A click writes the new template there and touches no card. The change signal then
 * restyles them through showSelection, so a selection made elsewhere shows in the same way.
 */
#include "Views/NewProject/TemplatePickerView.h"

#include "Platform/Json/RawValue.h"
#include "Views/Hub/AdaptiveGridLayout.h"
#include "Views/NewProject/TemplateCard.h"

namespace tessaroy::views {

TemplatePickerView::TemplatePickerView(
    platform::Published<project::ProjectTemplate>& selectedTemplate, QWidget* parent)
    : QWidget(parent)
    , m_selectedTemplate(selectedTemplate)
    , m_grid(new AdaptiveGridLayout(minimumColumnWidth, spacing, spacing, this))
{
    setObjectName(QStringLiteral("templatePicker"));
    for (const auto& entry : project::rawValueTable(project::ProjectTemplate {})) {
        const project::ProjectTemplate projectTemplate = entry.value;
        auto* card = new TemplateCard(projectTemplate, projectTemplate == m_selectedTemplate.get(),
            [this, projectTemplate] { m_selectedTemplate = projectTemplate; });
        m_grid->addWidget(card);
        m_cards.append(card);
    }
    m_subscription = m_selectedTemplate.didChange.connect(this, [this](const auto&) { showSelection(); });
}

int TemplatePickerView::columnCount() const
{
    return m_grid->columnCount();
}

void TemplatePickerView::showSelection()
{
    // No earlier selection is remembered, so every card is compared again; this is what clears the
    // old one.
    for (TemplateCard* card : m_cards)
        card->setSelected(card->projectTemplate() == m_selectedTemplate.get());
}

} // namespace tessaroy::views
