/*
 * Places the cells row by row and moves them again when a new width changes the number of columns.
 * setCells() and resizeEvent() both end in place(), which works from cells_ and columns_ alone.
 */
#include "Views/Multiview/MultiviewGrid.h"

#include <QGridLayout>
#include <QResizeEvent>

namespace tessaroy::views {

MultiviewGrid::MultiviewGrid(QWidget* parent)
    : QWidget(parent)
    , layout_(new QGridLayout(this))
{
    setObjectName(QStringLiteral("multiviewGrid"));
    layout_->setContentsMargins(8, 8, 8, 8);
    layout_->setSpacing(8);
    layout_->setAlignment(Qt::AlignTop);
}

void MultiviewGrid::setCells(std::vector<QWidget*> cells)
{
    for (QWidget* cell : cells_) {
        layout_->removeWidget(cell);
        // Hidden at once; a cell may be the one whose click led here.
        cell->hide();
        cell->deleteLater();
    }
    cells_ = std::move(cells);
    for (QWidget* cell : cells_)
        cell->setParent(this);
    place();
    for (QWidget* cell : cells_)
        cell->show();
}

void MultiviewGrid::place()
{
    for (QWidget* cell : cells_)
        layout_->removeWidget(cell);
    // QGridLayout never drops a column: going from 3 to 2, the empty third would keep its share of
    // the width if its stretch stayed.
    for (int column = 0; column < layout_->columnCount(); ++column)
        layout_->setColumnStretch(column, 0);
    // With 3 columns, cell 4 lands in row 1, column 1.
    for (std::size_t at = 0; at < cells_.size(); ++at)
        layout_->addWidget(cells_[at], int(at) / columns_, int(at) % columns_);
    for (int column = 0; column < columns_; ++column)
        layout_->setColumnStretch(column, 1);
}

void MultiviewGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A width of 650 gives 3 columns, 399 gives 1.
    const int columns = columnCount(event->size().width());
    if (columns == columns_)
        return;
    columns_ = columns;
    place();
}

} // namespace tessaroy::views
