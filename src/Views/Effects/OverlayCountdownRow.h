// The editor of one countdown overlay: its header, placement, length in seconds (0 to 36000) with
// "Start" and "Stop", the text before and after the time, colour and shadow. The time itself shows only
// in the overlay's picture. Main thread only.
#pragma once

#include "Effects/CountdownOverlayEffect.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

#include <functional>

class QSpinBox;

namespace tessaroy::views {

class OverlayCountdownRow final : public QWidget {
    Q_OBJECT
public:
    OverlayCountdownRow(
        effects::CountdownOverlayEffect& countdown, std::function<void()> remove, QWidget* parent = nullptr);

private:
    QSpinBox* seconds_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
