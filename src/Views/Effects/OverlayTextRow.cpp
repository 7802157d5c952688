/*
 * Stacks the editors of one text overlay in a column, each working directly on the overlay passed
 * in, so the row itself holds no state to keep in step.
 */
#include "Views/Effects/OverlayTextRow.h"

#include "Views/Effects/OverlayPlacementControls.h"
#include "Views/Effects/OverlayRowHeader.h"
#include "Views/Effects/OverlayStyleRow.h"
#include "Views/Effects/OverlayTextField.h"
#include "Views/Hub/HubLabel.h"

#include <QVBoxLayout>

namespace tessaroy::views {

OverlayTextRow::OverlayTextRow(
    effects::TextOverlayEffect& text, std::function<void()> remove, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("overlayTextRow"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    column->addWidget(new OverlayRowHeader(text, std::move(remove)));
    column->addWidget(new OverlayPlacementControls(text));
    column->addWidget(HubLabel::make(tr("Text"), platform::FontRole::caption));
    // The field keeps references to the overlay and to its text, so the overlay must outlive this
    // row.
    auto* field = new OverlayTextField(text, text.text, tr("Enter text"));
    field->setObjectName(QStringLiteral("overlayText"));
    column->addWidget(field);
    column->addWidget(new OverlayStyleRow(text, text.textColor, text.shadow));
}

} // namespace tessaroy::views
