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
    setIcon(platform::SymbolIcon::icon("brain.head.profile"));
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

AIEngineerPopoverContent* AIEngineerToolbarButton::popover() const
{
    return m_popover;
}

void AIEngineerToolbarButton::refresh()
{
    const QString help = m_engine.isRunning() ? activeHelp : inactiveHelp;
    setToolTip(help);
    setAccessibleName(help);
    update();
}

void AIEngineerToolbarButton::showPopover()
{
    if (m_popover)
        return;
    m_popover = new AIEngineerPopoverContent(m_switcher, m_makePanel, this);
    m_popover->adjustSize();
    m_popover->move(mapToGlobal(QPoint(width() / 2 - m_popover->width() / 2, height())));
    m_popover->show();
    // Keyboard users land on its switch, or on the popover while the switch is unavailable, so
    // Escape still closes it.
    m_popover->activateWindow();
    QWidget* first = m_popover->enableSwitch();
    (first->isEnabled() ? first : m_popover.data())->setFocus(Qt::PopupFocusReason);
}

void AIEngineerToolbarButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    if (!m_engine.isRunning())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TahoeDesign::SystemColors::green);
    painter.drawEllipse(QRectF(width() - 8, 2, 6, 6));
}

} // namespace tessaroy::views
