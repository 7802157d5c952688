// The "Title" group of the layer inspector: the title's text (written at every keystroke), font size,
// colour with opacity, alignment and auto-fit flag. Each change rewrites the layer's title source with
// the one field changed; a layer that is no title is never written. Main thread only.
#pragma once

#include "Views/Layers/LayerEditor.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace tessaroy::views {

class ColorButton;
class FloatSlider;

class LayerTitleControls final : public QWidget {
    Q_OBJECT
public:
    // Writes through `editor`, a copy of the inspector's, into that editor's stack.
    LayerTitleControls(
        const LayerEditor& editor, const production::CompositedLayer& layer, QWidget* parent = nullptr);

    void showLayer(const production::CompositedLayer& layer);

private:
    void editTitle(const std::function<void(production::TitleOverlay&)>& change) const;

    LayerEditor editor_;
    QLineEdit* text_;
    FloatSlider* fontSize_;
    ColorButton* color_;
    QButtonGroup* alignment_;
    QCheckBox* autoFit_;
};

} // namespace tessaroy::views
