/*
 * Turns Qt's enter, leave and release events into the hooks that cards override, and drives the
 * optional lift. The hovering flag is set before a hook runs, so an override can read it.
 */
#include "Views/Hub/HoverCard.h"

#include "Views/Controls/CurveAnimation.h"
#include "Views/Hub/CardLiftEffect.h"

#include <QMouseEvent>

namespace tessaroy::views {

HoverCard::HoverCard(QWidget* parent)
    : QFrame(parent)
{
    setAttribute(Qt::WA_Hover);
}

double HoverCard::hoverAmount() const
{
    // Without a lift there is nothing to ease, so the amount jumps between 0 and 1.
    return m_lift ? m_lift->amount() : (m_isHovering ? 1.0 : 0.0);
}

void HoverCard::liftOnHover(TahoeDesign::ShadowStyle rest, TahoeDesign::ShadowStyle lifted)
{
    m_lift = new CardLiftEffect(std::move(rest), std::move(lifted), this);
    setGraphicsEffect(m_lift);
    m_liftMotion = new CurveAnimation(
        TahoeAnimations::cardHover,
        [this](double amount) {
            // Set before the hook, so hoverStep() overrides that read hoverAmount() see the same
            // step.
            m_lift->setAmount(amount);
            hoverStep(amount);
        },
        this);
}

void HoverCard::enterEvent(QEnterEvent* event)
{
    m_isHovering = true;
    if (m_liftMotion)
        m_liftMotion->runTo(1.0);
    hoverChanged(true);
    QFrame::enterEvent(event);
}

void HoverCard::leaveEvent(QEvent* event)
{
    m_isHovering = false;
    if (m_liftMotion)
        m_liftMotion->runTo(0.0);
    hoverChanged(false);
    QFrame::leaveEvent(event);
}

void HoverCard::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the card and released outside it is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        clicked();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

} // namespace tessaroy::views
