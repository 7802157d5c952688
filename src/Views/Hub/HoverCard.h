// Base of the hub's cards and rows: follows the pointer (`hoverChanged` on entry and exit) and
// takes a left click anywhere on it (`clicked`). A card that lifts (`liftOnHover`) grows towards the
// pointer and deepens its shadow, easing there and back over 0.2 s (at once where motion is instant).
// Main thread only.
#pragma once

#include "Views/Style/TahoeDesign.h"

#include <QFrame>

namespace tessaroy::views {

class CardLiftEffect;
class CurveAnimation;

class HoverCard : public QFrame {
    Q_OBJECT
public:
    explicit HoverCard(QWidget* parent = nullptr);

    bool isHovering() const { return m_isHovering; }
    // 0 at rest, 1 under the pointer; between while the change eases.
    double hoverAmount() const;
    // Null for a card that does not lift.
    CardLiftEffect* liftEffect() const { return m_lift; }

protected:
    // Gives the card its lift, with its shadow at rest and under the pointer; takes its graphics effect.
    void liftOnHover(TahoeDesign::ShadowStyle rest, TahoeDesign::ShadowStyle lifted);
    virtual void hoverChanged(bool /*hovering*/) { }
    // Each step of the lift, for what the card draws itself.
    virtual void hoverStep(double /*amount*/) { }
    virtual void clicked() { }

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_isHovering = false;
    CardLiftEffect* m_lift = nullptr;
    CurveAnimation* m_liftMotion = nullptr;
};

} // namespace tessaroy::views
