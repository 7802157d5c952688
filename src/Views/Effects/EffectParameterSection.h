// The controls of one effect as the effect rows and parameter cards show them expanded: the chroma-key
// controls for a chroma key, else one parameter slider per parameter in ascending key order, in the
// category colour; then a centred "Reset Parameters" button tinted `resetColor`. Follows the effect: its
// values at every change, a new set of sliders when its keys change. As its card expands and collapses
// it slides and fades in and out, but for a chroma key, whose controls come and go at once. Main thread
// only.
#pragma once

#include "Effects/BaseVideoEffect.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Ui/ScreenColorSampler.h"
#include "Views/Style/TahoeAnimations.h"

#include <QColor>
#include <QWidget>

#include <vector>

class QPushButton;
class QVBoxLayout;

namespace tessaroy::views {

class EffectParameterSlider;

class EffectParameterSection final : public QWidget {
    Q_OBJECT
public:
    EffectParameterSection(effects::SharedBaseVideoEffect effect, platform::ScreenColorSampler& colorSampler,
        QColor resetColor = QColor(255, 149, 0), QWidget* parent = nullptr);

    static constexpr AnimationCurve motion {AnimationCurve::Kind::easeInOut, 0.2};

    // Once placed in its card: slides in when `animated` (and the effect is no chroma key).
    void enter(bool animated);
    // Out of reach at once, then hidden and deleted: once it has slid away when `animated` (and the
    // effect is no chroma key), else at once.
    void leave(bool animated);

    // Shows the values stored now.
    void showValues();
    const std::vector<EffectParameterSlider*>& sliders() const { return sliders_; }
    QPushButton* resetButton() const { return reset_; }

private:
    void buildSliders();

    effects::SharedBaseVideoEffect effect_;
    // The parameters' sliders; none for a chroma key, whose controls are a view of their own.
    QVBoxLayout* slidersColumn_ = nullptr;
    QStringList keys_;
    std::vector<EffectParameterSlider*> sliders_;
    QPushButton* reset_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
