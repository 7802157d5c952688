// The inspector of the selected layer of the program or the preview stack: a header with move and remove
// buttons, sliders for its centre, size and opacity, and by the kind of its source the "Audio" group (video
// files), the title controls (titles) and the layer's own chroma key (cameras and media). Every change is
// written at once through the layer stack manager. Built for one layer; `showLayer` brings it to a new value
// of that layer (the panel builds a new inspector when another layer is selected). Main thread only.
#pragma once

#include "Views/Layers/LayerEditor.h"

#include "Platform/Ui/ScreenColorSampler.h"

#include <QWidget>

class QCheckBox;
class QVBoxLayout;
class QToolButton;

namespace tessaroy::views {

class AudioMeterView;
class FloatSlider;
class LayerChromaKeyControls;
class LayerTitleControls;

class LayerPropertiesView final : public QWidget {
    Q_OBJECT
public:
    // `editor` names the stack the layer is in.
    LayerPropertiesView(const LayerEditor& editor, const production::CompositedLayer& layer,
        platform::ScreenColorSampler& colorSampler, QWidget* parent = nullptr);

    void showLayer(const production::CompositedLayer& layer);
    // The level meter alone, which moves many times a second.
    void showMeter();
    const production::CompositedLayer& layer() const { return editor_.layer(); }

private:
    FloatSlider* placementRow(const QString& title, int labelWidth, double minimum, double maximum,
        void (*store)(production::CompositedLayer&, double));
    void buildAudio(QVBoxLayout* body);
    void moveBy(int rows);

    LayerEditor editor_;
    QToolButton* moveUp_;
    QToolButton* moveDown_;
    FloatSlider* x_;
    FloatSlider* y_;
    FloatSlider* width_;
    FloatSlider* height_;
    FloatSlider* opacity_;
    QCheckBox* mute_ = nullptr;
    QCheckBox* solo_ = nullptr;
    FloatSlider* gain_ = nullptr;
    FloatSlider* pan_ = nullptr;
    AudioMeterView* meter_ = nullptr;
    LayerTitleControls* title_ = nullptr;
    LayerChromaKeyControls* chromaKey_ = nullptr;
};

} // namespace tessaroy::views
