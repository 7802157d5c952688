// Where an overlay sits: sliders for its centre (X, Y), size (W, H, at least 0.05), rotation (-180 to
// 180 degrees) and opacity. A slider on one component writes the whole point or size with the other
// component as it is now. Placement needs no new picture, so nothing asks for a redraw. Main thread
// only.
#pragma once

#include "Effects/OverlayEffect.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

namespace tessaroy::views {

class FloatSlider;

class OverlayPlacementControls final : public QWidget {
    Q_OBJECT
public:
    explicit OverlayPlacementControls(effects::OverlayEffect& overlay, QWidget* parent = nullptr);

private:
    FloatSlider* slider(const QString& label, double minimum, double maximum, const char* objectName);
    void showValues();

    effects::OverlayEffect& overlay_;
    FloatSlider* x_;
    FloatSlider* y_;
    FloatSlider* width_;
    FloatSlider* height_;
    FloatSlider* rotation_;
    FloatSlider* opacity_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
