/*
 * Stacks a heading label and the caller's ready-made rows in one column; only the label shows
 * capitals, while the member and the accessible name keep the title as given.
 */
#include "Views/VirtualProduction/Workspace/CommandSection.h"

#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/ScreenColors.h"

#include "Platform/Ui/FontRole.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tessaroy::views {

CommandSection::CommandSection(const QString& title, const std::vector<QWidget*>& content, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
{
    setObjectName(QStringLiteral("commandSection"));
    setAccessibleName(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* header = panelText(title.toUpper(), ScreenColors::secondaryText,
        platform::font(platform::FontRole::caption, QFont::DemiBold));
    header->setObjectName(QStringLiteral("commandSectionTitle"));
    header->setContentsMargins(16, 8, 16, 0);
    column->addWidget(header);
    // addWidget makes each row a child of this section, so Qt deletes the rows with it; empty
    // content leaves the heading alone.
    for (QWidget* row : content)
        column->addWidget(row);
}

} // namespace tessaroy::views
