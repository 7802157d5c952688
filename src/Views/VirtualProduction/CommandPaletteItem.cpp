/*
 * Draws a palette entry as a row of labels over a highlight that the button paints itself. Enter
 * and leave events go through setHovered, which runs the animation, and the animation asks for a
 * repaint as it advances. Keyboard focus bypasses the animation and shows the full highlight at
 * once.
 */
#include "Views/VirtualProduction/CommandPaletteItem.h"

#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/StudioTools/StudioToolsStyle.h"

#include "Views/Controls/CurveAnimation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace tessaroy::views {

CommandPaletteItem::CommandPaletteItem(
    const QString& title, const QString& shortcut, const char* icon, QWidget* parent)
    : QAbstractButton(parent)
    , m_highlight(new CurveAnimation(
          hoverMotion, [this](double) { update(); }, this))
{
    setObjectName(QStringLiteral("commandPaletteItem"));
    // The visible title is a separate label; the button's own text is never painted but gives
    // assistive tools a name for the entry.
    setText(title);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    QLabel* symbol = symbolLabel(icon, TahoeDesign::withOpacity(Qt::white, 0.7), 14, 20);
    symbol->setObjectName(QStringLiteral("commandPaletteSymbol"));
    row->addWidget(symbol);
    const QFont font = StudioToolsStyle::systemFont(14, QFont::Medium);
    QLabel* shownTitle = panelText(title, Qt::white, font);
    shownTitle->setObjectName(QStringLiteral("commandPaletteEntryTitle"));
    row->addWidget(shownTitle);
    row->addStretch();
    // The badge has to be in the row before the loop below, which reaches just the children that
    // exist by then. A label added later would take the mouse itself.
    if (!shortcut.isEmpty()) {
        QLabel* hint = badge(shortcut, TahoeDesign::withOpacity(Qt::white, 0.5),
            TahoeDesign::withOpacity(Qt::white, 0.1), 4, StudioToolsStyle::systemFont(12, QFont::Medium));
        hint->setObjectName(QStringLiteral("commandPaletteShortcut"));
        row->addWidget(hint);
    }
    // The parts only draw: every click is the entry's.
    for (QWidget* part : findChildren<QWidget*>())
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

double CommandPaletteItem::shownHighlight() const
{
    // The animation's value alone; the full highlight that focus brings is decided in paintEvent
    // and does not show up here.
    return m_highlight->value();
}

QSize CommandPaletteItem::sizeHint() const
{
    return layout()->sizeHint();
}

void CommandPaletteItem::paintEvent(QPaintEvent*)
{
    // Reached by the keyboard, it shows the hover's highlight, so the key user sees where Space acts.
    const double shown = hasFocus() ? 1.0 : m_highlight->value();
    // Nothing is painted at rest, and the labels, being child widgets, draw themselves either way.
    if (shown <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    // At full highlight the white is 10 % opaque; halfway through the animation, at 0.5, it is 5
    // %.
    painter.fillPath(shape, TahoeDesign::withOpacity(Qt::white, 0.1 * shown));
}

void CommandPaletteItem::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void CommandPaletteItem::leaveEvent(QEvent* event)
{
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void CommandPaletteItem::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    // Focus changes what paintEvent shows without any animation step, so the repaint is requested
    // here.
    update();
}

void CommandPaletteItem::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    update();
}

void CommandPaletteItem::setHovered(bool hovered)
{
    // Repeated calls with the same value must not start the animation again.
    if (hovered == m_isHovered)
        return;
    m_isHovered = hovered;
    m_highlight->runTo(hovered ? 1 : 0);
}

} // namespace tessaroy::views
