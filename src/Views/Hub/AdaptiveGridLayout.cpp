/*
 * Lays out items in rows of equally wide columns whose number follows from the width. One routine,
 * arrange, both measures and places: heightForWidth runs it without moving anything and
 * setGeometry runs it to place the items, so the height asked for and the height used come from
 * the same arithmetic.
 */
#include "Views/Hub/AdaptiveGridLayout.h"

#include <QWidget>

#include <algorithm>

namespace tessaroy::views {

AdaptiveGridLayout::AdaptiveGridLayout(
    int minimumColumnWidth, int columnSpacing, int rowSpacing, QWidget* parent)
    : QLayout(parent)
    , m_minimumColumnWidth(minimumColumnWidth)
    , m_columnSpacing(columnSpacing)
    , m_rowSpacing(rowSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items and must delete them itself, as QLayout's destructor does not. The
// widgets inside belong to their parent widget and are not deleted here.
AdaptiveGridLayout::~AdaptiveGridLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

int AdaptiveGridLayout::columnCount(int availableWidth, int minimumColumnWidth, int columnSpacing)
{
    // Adding one gap to the width pairs each column with a gap. With width 1000, minimum 200 and
    // spacing 20, 1020 / 220 gives 4 columns, which need 860; five would need 1080. Width 100
    // gives 0, raised to 1. The minimum and the spacing must not add up to zero.
    return std::max(1, (availableWidth + columnSpacing) / (minimumColumnWidth + columnSpacing));
}

int AdaptiveGridLayout::columnCount() const
{
    return columnCount(contentsRect().width(), m_minimumColumnWidth, m_columnSpacing);
}

void AdaptiveGridLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

int AdaptiveGridLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem* AdaptiveGridLayout::itemAt(int index) const
{
    // Gives null for an index out of range, which is how Qt's walks over a layout find its end.
    return m_items.value(index);
}

QLayoutItem* AdaptiveGridLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    invalidate();
    return m_items.takeAt(index);
}

QSize AdaptiveGridLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // The preferred size is a single column with the items stacked in it.
    return QSize(
        m_minimumColumnWidth + margins.left() + margins.right(), heightForWidth(m_minimumColumnWidth));
}

QSize AdaptiveGridLayout::minimumSize() const
{
    // One row: the height that the width actually given adds is asked through heightForWidth. The
    // height of a single column here would hold the grid's whole section that tall, whatever its
    // width, and leave empty room under its rows.
    const QMargins margins = contentsMargins();
    int rowHeight = 0;
    for (const QLayoutItem* item : m_items)
        rowHeight = std::max(rowHeight,
            item->hasHeightForWidth() ? item->heightForWidth(m_minimumColumnWidth)
                                      : item->minimumSize().height());
    return QSize(m_minimumColumnWidth + margins.left() + margins.right(),
        rowHeight + margins.top() + margins.bottom());
}

int AdaptiveGridLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void AdaptiveGridLayout::setGeometry(const QRect& rect)
{
    // The base class stores the rectangle that contentsRect, and through it columnCount(), reads
    // later.
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int AdaptiveGridLayout::arrange(const QRect& rect, bool apply) const
{
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    const int columns = columnCount(area.width(), m_minimumColumnWidth, m_columnSpacing);
    // Whole pixels only: for width 1001, 4 columns and gaps of 20, 941 / 4 gives 235 and one pixel
    // stays free at the right edge.
    const int columnWidth = std::max(0, (area.width() - (columns - 1) * m_columnSpacing) / columns);
    int y = area.top();
    for (int first = 0; first < m_items.size(); first += columns) {
        int rowHeight = 0;
        // The whole row is measured before any of its items is placed, because each one gets the
        // height of the tallest.
        for (int i = first; i < std::min<int>(first + columns, m_items.size()); ++i) {
            const QLayoutItem* item = m_items[i];
            rowHeight = std::max(rowHeight,
                item->hasHeightForWidth() ? item->heightForWidth(columnWidth) : item->sizeHint().height());
        }
        for (int i = first; apply && i < std::min<int>(first + columns, m_items.size()); ++i) {
            const int column = i - first;
            m_items[i]->setGeometry(
                QRect(area.left() + column * (columnWidth + m_columnSpacing), y, columnWidth, rowHeight));
        }
        y += rowHeight + m_rowSpacing;
    }
    // Each row added a gap below itself, so the last one is taken back: two rows of 100 with
    // spacing 20 reach 240 and count as 220. An empty grid has no gap to remove.
    if (!m_items.isEmpty())
        y -= m_rowSpacing;
    return y - area.top() + margins.top() + margins.bottom();
}

} // namespace tessaroy::views
