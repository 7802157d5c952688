/*
 * Builds the scroll area around one content widget and its column, then puts the wheel guard on
 * it.
 */
#include "Views/Controls/ScrollColumn.h"

#include "Views/Controls/WheelFocusGuard.h"

#include <QVBoxLayout>

namespace tessaroy::views {

ScrollColumn::ScrollColumn(QMargins margins, int spacing, QWidget* parent)
    : QScrollArea(parent)
{
    // The content is resized with the viewport, so the column fills its width.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(margins);
    column_->setSpacing(spacing);
    setWidget(content);
    WheelFocusGuard::install(*this);
}

} // namespace tessaroy::views
