// The look of an overlay's text: its colour (with opacity) and its drop shadow. Each change is stored
// and then the overlay is asked to draw its picture again. Main thread only.
#pragma once

#include "Effects/OverlayEffect.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QColor>
#include <QWidget>

class QCheckBox;

namespace tessaroy::views {

class ColorButton;

class OverlayStyleRow final : public QWidget {
    Q_OBJECT
public:
    OverlayStyleRow(effects::OverlayEffect& overlay, platform::Published<QColor>& textColor,
        platform::Published<bool>& shadow, QWidget* parent = nullptr);

private:
    void showValues();

    platform::Published<QColor>& textColor_;
    platform::Published<bool>& shadow_;
    ColorButton* color_;
    QCheckBox* shadowBox_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
