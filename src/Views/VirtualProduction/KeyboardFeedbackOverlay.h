// The key message near the top of the screen, in its colour, while the feedback controller shows
// one; it fades out over 0.3 s when hidden and lets the mouse through. Main thread only.
#pragma once

#include "Views/VirtualProduction/KeyboardFeedbackController.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QLabel>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace tessaroy::views {

class KeyboardFeedbackOverlay final : public QLabel {
public:
    explicit KeyboardFeedbackOverlay(KeyboardFeedbackController& controller, QWidget* parent = nullptr);

private:
    void follow();

    KeyboardFeedbackController& m_controller;
    QGraphicsOpacityEffect* m_opacity;
    QPropertyAnimation* m_fade;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
