/*
 * Draws one list row whose background, border and buttons depend on whether it is hovered or
 * selected. Pointer events and setSelected() change one of the two flags and call follow(), which
 * starts an ease towards the look the flags ask for and moves the buttons in or out. Each step of
 * the ease writes m_shown, the look that paintEvent() draws.
 */
#include "Views/VirtualProduction/ObjectListRow.h"

#include "Views/Controls/CurveAnimation.h"
#include "Views/Controls/ViewTransition.h"
#include "Views/Style/TahoeDesign.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

namespace tessaroy::views {

namespace {

// Mixed with their opacity taken in, so that easing out of clear does not pass through grey.
QColor objectRowBetween(const QColor& from, const QColor& to, double progress)
{
    // Halfway from clear to white at 0.1 the alpha is 0.05 and each channel (0 + 0.1 * 0.5) / 0.05
    // = 1, so the colour stays white; a plain mix would give 0.5, a grey.
    const double alpha = from.alphaF() + (to.alphaF() - from.alphaF()) * progress;
    // Also keeps the division below from dividing by zero.
    if (alpha <= 0)
        return Qt::transparent;
    const auto mix = [&](double a, double b) {
        return float((a * from.alphaF() + (b * to.alphaF() - a * from.alphaF()) * progress) / alpha);
    };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
        mix(from.blueF(), to.blueF()), float(alpha));
}

} // namespace

ObjectListRow::ObjectListRow(QColor kind, bool isSelected, Select onSelect, QWidget* buttons)
    : m_kind(kind)
    , m_isSelected(isSelected)
    , m_onSelect(std::move(onSelect))
    , m_buttons(buttons)
    , m_ease(new CurveAnimation(
          motion,
          [this](double progress) {
              // The end takes the target itself, free of rounding from the mix.
              m_shown = progress >= 1
                  ? m_to
                  : Look {objectRowBetween(m_from.background, m_to.background, progress),
                      m_from.borderWidth + (m_to.borderWidth - m_from.borderWidth) * progress};
              update();
          },
          this))
{
    setObjectName(QStringLiteral("objectListRow"));
    // A child from the start: shown while it had no parent, it would be a window of its own.
    if (m_buttons)
        m_buttons->setParent(this);
    // Both looks start equal, so a newly built row appears in its final state without an ease.
    m_to = m_shown = {backgroundColorForRow(), borderWidthForRow()};
    m_buttonsWanted = m_isSelected;
    if (m_buttons)
        m_buttons->setVisible(m_buttonsWanted);
}

QColor ObjectListRow::backgroundColorForRow() const
{
    // Selection comes before hover, so a selected row keeps its colour under the pointer.
    if (m_isSelected)
        return TahoeDesign::withOpacity(m_kind, 0.3);
    if (m_isHovered)
        return TahoeDesign::withOpacity(Qt::white, 0.1);
    return Qt::transparent;
}

void ObjectListRow::setSelected(bool selected)
{
    // The panel calls this on all rows at each change of the selection; rows that keep their state
    // must not start an ease.
    if (selected == m_isSelected)
        return;
    m_isSelected = selected;
    follow();
}

void ObjectListRow::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QFrame::enterEvent(event);
}

void ObjectListRow::leaveEvent(QEvent* event)
{
    setHovered(false);
    QFrame::leaveEvent(event);
}

void ObjectListRow::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // A rebuild can put a new row under a resting pointer, so the hover is read from the cursor
    // position and does not wait for a movement.
    setHovered(rect().contains(mapFromGlobal(QCursor::pos())));
}

void ObjectListRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the row cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onSelect();
}

void ObjectListRow::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so half the border lies outside; the inset of 1 leaves room
    // for widths up to 2.
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_shown.background);
    painter.drawRoundedRect(area, 4, 4);
    if (m_shown.borderWidth > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(m_kind, m_shown.borderWidth));
        painter.drawRoundedRect(area, 4, 4);
    }
}

void ObjectListRow::setHovered(bool hovered)
{
    if (hovered == m_isHovered)
        return;
    m_isHovered = hovered;
    follow();
}

void ObjectListRow::follow()
{
    // Starting from the look on screen avoids a jump when a flag changes in mid-ease.
    m_from = m_shown;
    m_to = {backgroundColorForRow(), borderWidthForRow()};
    m_ease->reset(0);
    m_ease->runTo(1);
    showButtons(m_isHovered || m_isSelected);
}

void ObjectListRow::showButtons(bool shown)
{
    // Compares with the state last asked for, not with visibility, as leaving buttons are still
    // visible.
    if (!m_buttons || shown == m_buttonsWanted)
        return;
    m_buttonsWanted = shown;
    if (shown) {
        m_buttons->show();
        ViewTransition::enter(m_buttons, motion, TransitionEffect::Kind::shrinking);
        return;
    }
    const QPointer<ObjectListRow> row = this;
    ViewTransition::leave(m_buttons, TransitionEffect::Kind::shrinking, motion, [row] {
        // The pointer may have returned, or the row been destroyed, while the buttons were
        // leaving; they are hidden only if still unwanted.
        if (row && row->m_buttons && !row->m_buttonsWanted)
            row->m_buttons->hide();
    });
}

} // namespace tessaroy::views
