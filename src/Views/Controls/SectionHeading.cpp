/*
 * Stacks a divider line and, when there is a title, a caption label in one column.
 */
#include "Views/Controls/SectionHeading.h"

#include "Views/Hub/HubLabel.h"

#include <QFrame>
#include <QVBoxLayout>

namespace tessaroy::views {

SectionHeading::SectionHeading(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    // The 4 here stands above the divider; the spacing puts the other 4 between it and the title.
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(4);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);
    if (!title.isEmpty())
        column->addWidget(HubLabel::make(title, platform::FontRole::caption, HubLabel::Colour::secondary));
}

} // namespace tessaroy::views
