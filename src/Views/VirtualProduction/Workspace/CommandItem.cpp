/*
 * Builds a clickable row out of labels and paints its highlight from two indices that it shares
 * with other rows. No highlight flag is stored: a change of either index schedules a repaint, and
 * the paint compares the indices with the row's own. Entering and leaving write the hovered index,
 * so hovering takes the same path as a change made elsewhere.
 */
#include "Views/VirtualProduction/Workspace/CommandItem.h"

#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/ScreenColors.h"

#include "Platform/Ui/FontRole.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tessaroy::views {

CommandItem::CommandItem(Texts texts, int index, platform::Published<int>& selectedIndex,
    platform::Published<std::optional<int>>& hoveredIndex, bool isDestructive, std::function<void()> action,
    QWidget* parent)
    : QAbstractButton(parent)
    , m_texts(std::move(texts))
    , m_index(index)
    , m_selectedIndex(selectedIndex)
    , m_hoveredIndex(hoveredIndex)
    , m_isDestructive(isDestructive)
{
    setObjectName(QStringLiteral("commandItem"));
    // The texts parameter has been moved from by now, so the body reads m_texts.
    setAccessibleName(m_texts.title);
    setAccessibleDescription(m_texts.subtitle);
    setCursor(Qt::PointingHandCursor);
    const QColor accent = isDestructive ? ScreenColors::red : ScreenColors::blue;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    using platform::FontRole;
    // The byte array from toLatin1 lives until the end of this statement, so the pointer is good
    // for the length of the call and no longer.
    QLabel* symbol = symbolLabel(m_texts.icon.toLatin1().constData(), accent,
        QFontMetrics(platform::font(platform::FontRole::callout, QFont::Medium)).height());
    symbol->setObjectName(QStringLiteral("commandItemSymbol"));
    symbol->setFixedSize(20, 20);
    symbol->setAlignment(Qt::AlignCenter);
    row->addWidget(symbol);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(1);
    QLabel* title = panelText(m_texts.title, isDestructive ? ScreenColors::red : ScreenColors::primaryText,
        platform::font(FontRole::body));
    title->setObjectName(QStringLiteral("commandItemTitle"));
    lines->addWidget(title);
    QLabel* subtitle
        = panelText(m_texts.subtitle, ScreenColors::secondaryText, platform::font(FontRole::caption));
    subtitle->setObjectName(QStringLiteral("commandItemSubtitle"));
    lines->addWidget(subtitle);
    row->addLayout(lines, 1);
    if (m_texts.shortcut) {
        auto* badge = new QLabel(*m_texts.shortcut);
        badge->setObjectName(QStringLiteral("commandShortcutBadge"));
        QFont keys = platform::monospacedFont(FontRole::caption2);
        keys.setWeight(QFont::Medium);
        badge->setFont(keys);
        badge->setStyleSheet(QStringLiteral(
            "color: %1; background: rgba(120, 120, 128, 0.25); border-radius: 4px; padding: 2px 6px;")
                                 .arg(cssColor(ScreenColors::secondaryText)));
        row->addWidget(badge);
    }
    // Runs once the badge is in the layout, because it reaches just the labels that exist by then.
    // The mouse then goes to the button beneath them.
    for (QLabel* label : findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    // The row repaints whichever index changed and whatever its new value, so the row that loses
    // the highlight is redrawn as well as the one that gains it.
    m_subscriptions += selectedIndex.didChange.connect(this, [this](int) { update(); });
    m_subscriptions += hoveredIndex.didChange.connect(this, [this](const std::optional<int>&) { update(); });
}

bool CommandItem::isHighlighted() const
{
    // An empty hovered index equals no int, so with no row hovered only the selection counts.
    return m_selectedIndex.get() == m_index || m_hoveredIndex.get() == m_index;
}

QSize CommandItem::sizeHint() const
{
    return layout()->sizeHint();
}

void CommandItem::paintEvent(QPaintEvent*)
{
    if (!isHighlighted())
        return;
    QPainter painter(this);
    QColor highlight = ScreenColors::blue;
    highlight.setAlphaF(0.1f);
    painter.fillRect(rect(), highlight);
}

void CommandItem::enterEvent(QEnterEvent* event)
{
    m_hoveredIndex = m_index;
    QAbstractButton::enterEvent(event);
}

void CommandItem::leaveEvent(QEvent* event)
{
    // Clears the index without checking whose it is, relying on Qt to send the old row's leave
    // before the new row's enter. From row 3 to row 4 the value goes 3, empty, 4.
    m_hoveredIndex = std::nullopt;
    QAbstractButton::leaveEvent(event);
}

} // namespace tessaroy::views
