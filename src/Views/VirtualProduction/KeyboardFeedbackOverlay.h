// The key message card in the host's top-right corner, 20 px in from both edges, while the
// feedback controller shows one: the keyboard symbol in the message's colour, the text in white,
// on a dark rounded card with an outline and a soft glow in that colour. It grows in from 90 %
// with a slight spring as it appears and shrinks back to 90 % as it fades out over 0.3 s. It lets
// the mouse through. Main thread only; the host outlives it.
#pragma once

#include "Views/VirtualProduction/KeyboardFeedbackController.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

class QVariantAnimation;

namespace tessaroy::views {

class KeyboardFeedbackOverlay final : public QWidget {
public:
    static constexpr int inset = 20;
    static constexpr int glowRadius = 8;
    static constexpr double hiddenScale = 0.9;

    explicit KeyboardFeedbackOverlay(KeyboardFeedbackController& controller, QWidget* parent = nullptr);

    // The card itself, in the host's coordinates; the widget reaches beyond it by the glow.
    QRect cardGeometry() const;
    // 0 gone, 1 fully in; scale and opacity follow it.
    double presence() const { return m_presence; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void place();
    void animateTo(double presence);

    KeyboardFeedbackController& m_controller;
    QVariantAnimation* m_transition;
    double m_presence = 0;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
