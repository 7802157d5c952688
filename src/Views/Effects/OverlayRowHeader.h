// The first line of an overlay row: the overlay's switch, its name, its stacking order (a stepper with
// no bounds) and the remove button. None of these changes the overlay's picture, so none asks for a
// redraw. Main thread only.
#pragma once

#include "Effects/OverlayEffect.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace tessaroy::views {

class OverlayRowHeader final : public QWidget {
    Q_OBJECT
public:
    OverlayRowHeader(
        effects::OverlayEffect& overlay, std::function<void()> remove, QWidget* parent = nullptr);

private:
    void showValues();

    effects::OverlayEffect& overlay_;
    QCheckBox* enabled_;
    QLineEdit* name_;
    QSpinBox* zIndex_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
