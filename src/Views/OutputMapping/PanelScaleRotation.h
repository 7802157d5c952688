// The panel's scale, rotation and opacity section: three sliders with a readout of the stored value
// each; every step of a drag goes to the manager at once so the output follows. Keeps nothing; the
// manager must outlive it. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"
#include "Views/Monitor/CoalescedRefresh.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

class QLabel;
class QSlider;

namespace tessaroy::views {

class PanelScaleRotation final : public QWidget {
    Q_OBJECT
public:
    explicit PanelScaleRotation(output::OutputMappingManager& mappingManager, QWidget* parent = nullptr);

    QSlider* scaleSlider() const { return sliders_[0]; }
    QSlider* rotationSlider() const { return sliders_[1]; }
    QSlider* opacitySlider() const { return sliders_[2]; }
    QLabel* scaleValue() const { return values_[0]; }
    QLabel* rotationValue() const { return values_[1]; }
    QLabel* opacityValue() const { return values_[2]; }

private:
    void refresh();

    output::OutputMappingManager& mappingManager_;
    QSlider* sliders_[3] = {};
    QLabel* values_[3] = {};
    CoalescedRefresh refreshSoon_ {this, [this] { refresh(); }};
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
