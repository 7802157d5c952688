/*
 * Gives the workspace's columns a common look. One function builds a title row without a parent,
 * which the layout it is added to takes over; the other styles a column that already exists,
 * through a style sheet and then through the palettes of its text fields.
 */
#include "Views/VirtualProduction/Workspace/WorkspacePanelHeader.h"

#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/ScreenColors.h"

#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Platform/Ui/FontRole.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace tessaroy::views {

QWidget* workspacePanelHeader(const QString& title)
{
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("workspacePanelHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("QWidget#workspacePanelHeader { background: rgba(0, 0, 0, 0.3); }"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 8, 12, 8);
    row->addWidget(panelText(title, ScreenColors::white, platform::font(platform::FontRole::headline)));
    row->addStretch();
    return header;
}

// The column needs its object name before this call, because the name is written into the selector
// that limits the gray to the column itself. The placeholder colour reaches only the fields that
// exist at the time of the call.
void paintWorkspaceColumn(QWidget& column, double grayOpacity)
{
    // A QWidget subclass does not paint a style sheet's background by itself without this
    // attribute.
    column.setAttribute(Qt::WA_StyledBackground);
    column.setStyleSheet(
        QStringLiteral("QWidget#%1 { background: %2; }"
                       " QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                       " QWidget { color: %3; }"
                       " QLineEdit { background: %4; border: none; border-radius: 8px; padding: 4px 8px; } ")
            .arg(column.objectName(), cssColor(TahoeDesign::withOpacity(ScreenColors::gray, grayOpacity)),
                cssColor(ScreenColors::primaryText),
                cssColor(TahoeDesign::withOpacity(ScreenColors::gray, 0.2)))
        + StudioEditingStyle::darkPanelTextRules());
    // A style sheet leaves the placeholder's colour to the palette, the desktop's dark one.
    for (QLineEdit* field : column.findChildren<QLineEdit*>()) {
        QPalette shown = field->palette();
        shown.setColor(QPalette::PlaceholderText, ScreenColors::secondaryText);
        field->setPalette(shown);
    }
}

} // namespace tessaroy::views
