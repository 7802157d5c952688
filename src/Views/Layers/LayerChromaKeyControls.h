// The chroma-key group of the layer inspector: a switch that turns the layer's own keyer on, and while
// it is on the key colour (colour dialog, screen eyedropper, "Green" and "Blue" presets), ten tuning
// sliders and the matte view. Only the layer's `chromaKey` is written; the monitors key the layer from
// it. Off hides the other controls and keeps their values. Main thread only.
#pragma once

#include "Views/Layers/LayerEditor.h"

#include "Platform/Ui/ScreenColorSampler.h"

#include <QWidget>

#include <vector>

class QCheckBox;

namespace tessaroy::views {

class ColorButton;
class FloatSlider;

class LayerChromaKeyControls final : public QWidget {
    Q_OBJECT
public:
    // Writes through `editor`, a copy of the inspector's, into that editor's stack.
    LayerChromaKeyControls(const LayerEditor& editor, const production::CompositedLayer& layer,
        platform::ScreenColorSampler& colorSampler, QWidget* parent = nullptr);

    void showLayer(const production::CompositedLayer& layer);

    // The key colour from a preset or the eyedropper, with its console line ("🎨 <what>: R=0.0, ...").
    void setKeyColor(float red, float green, float blue, const char* lineStart);

private:
    void editKey(const std::function<void(production::PiPChromaKeySettings&)>& change) const;

    LayerEditor editor_;
    QCheckBox* enabled_;
    QWidget* body_;
    ColorButton* keyColor_;
    std::vector<std::pair<FloatSlider*, float production::PiPChromaKeySettings::*>> sliders_;
    QCheckBox* viewMatte_;
};

} // namespace tessaroy::views
