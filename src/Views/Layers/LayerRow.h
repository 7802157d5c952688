// One row of the layer list: the enable check box, the layer's name over the kind of its source, and
// its stacking number; a video-file layer also gets mute and solo switches, a pan slider and its level
// meter. Every control writes the whole layer back through the layer stack manager. `showLayer` brings the
// row to a new value of the same layer without rebuilding it. Built by the layer stack panel; main
// thread only.
#pragma once

#include "Views/Layers/LayerEditor.h"

#include <QWidget>

class QCheckBox;
class QLabel;

namespace tessaroy::views {

class AudioMeterView;
class ElidedLabel;
class FloatSlider;

class LayerRow final : public QWidget {
    Q_OBJECT
public:
    // `editor` names the stack the layer is in.
    LayerRow(const LayerEditor& editor, const production::CompositedLayer& layer, QWidget* parent = nullptr);

    void showLayer(const production::CompositedLayer& layer);
    // The level meter alone, which moves many times a second.
    void showMeter();
    const production::CompositedLayer& layer() const { return editor_.layer(); }

    // "Camera", "Image", "Video" (also for an audio file) or "Title".
    static QString sourceLabel(const production::CompositedLayer& layer);
    static bool isVideoFile(const production::CompositedLayer& layer);

private:
    LayerEditor editor_;
    QCheckBox* enabled_;
    ElidedLabel* name_;
    QLabel* kind_;
    QLabel* stackingNumber_;
    QCheckBox* mute_ = nullptr;
    QCheckBox* solo_ = nullptr;
    FloatSlider* pan_ = nullptr;
    AudioMeterView* meter_ = nullptr;
};

} // namespace tessaroy::views
