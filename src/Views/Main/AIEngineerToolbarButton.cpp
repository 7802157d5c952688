/*
 * Keeps a toolbar button's icon and wording in step with the engine and manages the popover it
 * opens. The engine watch is given refresh() as its callback, which rewrites the tooltip, the
 * accessible name and the icon together. A click closes the popover if m_popover is set and
 * otherwise makes a new one; the pointer clears itself when the popover is deleted.
 */
#include "Views/Main/AIEngineerToolbarButton.h"

#include "Platform/Ui/SymbolIcon.h"
#include "Production/PreviewProgramManager.h"
#include "Views/Main/AIEngineerPopoverContent.h"
#include "Views/Style/TahoeDesign.h"

#include <QCheckBox>
#include <QPainter>

namespace tessaroy::views {

AIEngineerToolbarButton::AIEngineerToolbarButton(
    production::PreviewProgramManager& switcher, PanelMaker makePanel, QWidget* parent)
    : QToolButton(parent)
    , m_switcher(switcher)
    , m_makePanel(std::move(makePanel))
    , m_engine(switcher, this, [this] { refresh(); })
{
    setObjectName(QStringLiteral("aiEngineerButton"));
    setAutoRaise(true);
    // Reached with Tab and opened with Space like any button.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QToolButton::clicked, this, [this] {
        if (m_popover)
            m_popover->close();
        else
            showPopover();
    });
    refresh();
}

// Null before the first opening and again once a closed popover has been deleted.
AIEngineerPopoverContent* AIEngineerToolbarButton::popover() const
{
    return m_popover;
}

void AIEngineerToolbarButton::refresh()
{
    const QString help = m_engine.isRunning() ? activeHelp : inactiveHelp;
    setToolTip(help);
    setAccessibleName(help);
    drawLabel();
}

// The brain in green followed 4 apart by a green dot while the director runs, in the secondary
// colour alone otherwise.
void AIEngineerToolbarButton::drawLabel()
{
    constexpr int symbolSide = 16;
    constexpr int spacing = 4;
    constexpr int dotSide = 6;
    const bool running = m_engine.isRunning();
    const QColor colour
        = running ? TahoeDesign::SystemColors::green : palette().color(QPalette::PlaceholderText);
    const qreal ratio = devicePixelRatioF();
    // Running gives 16 + 4 + 6 = 26 by 16, otherwise 16 by 16, so the icon widens to make room for
    // the dot.
    const QSize size(running ? symbolSide + spacing + dotSide : symbolSide, symbolSide);
    // At a ratio of 2 the wide label has 52 by 32 device pixels. Setting the ratio on the pixmap
    // lets the painting below keep using logical coordinates.
    QPixmap label(size * ratio);
    label.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined until it is filled.
    label.fill(Qt::transparent);
    QPainter painter(&label);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(0, 0,
        platform::SymbolIcon::tinted("brain.head.profile", QSize(symbolSide, symbolSide), colour, ratio));
    if (running) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // The dot's box starts at x = 20 and y = (16 - 6) / 2 = 5, centred on the symbol's height.
        painter.drawEllipse(QRectF(symbolSide + spacing, (symbolSide - dotSide) / 2.0, dotSide, dotSide));
    }
    // Painting has to end before the pixmap is handed to the icon.
    painter.end();
    setIconSize(size);
    setIcon(QIcon(label));
}

void AIEngineerToolbarButton::showPopover()
{
    if (m_popover)
        return;
    // As its parent, the button deletes a popover still open when it goes, and also becomes the
    // parent of the full panel opened from there.
    m_popover = new AIEngineerPopoverContent(m_switcher, m_makePanel, this);
    // The position below depends on the popover's width, so it is sized first. For a button 40
    // wide and a popover 280 wide, x is 20 - 140 = -120, which centres it under the button.
    m_popover->adjustSize();
    m_popover->move(mapToGlobal(QPoint(width() / 2 - m_popover->width() / 2, height())));
    m_popover->show();
    // Keyboard users land on its switch, or on the popover while the switch is unavailable, so
    // Escape still closes it.
    m_popover->activateWindow();
    QWidget* first = m_popover->enableSwitch();
    (first->isEnabled() ? first : m_popover.data())->setFocus(Qt::PopupFocusReason);
}

} // namespace tessaroy::views
