// The editor of a chroma-key effect: the key colour (colour dialog, screen eyedropper, "Green" and
// "Blue" presets that also raise the keying amounts to their floors), the matte view, the "Range" and
// "Feather" amounts, and the background plate (load from a file, clear, play or pause a movie, loop,
// fill mode, quick placements, scale, position, rotation, light wrap). Parameters are written in place
// by key, never created; a slider drag puts the effect into interactive mode for its length. A plate
// the effect cannot load is reported under the buttons. Follows the effect's changes. Main thread only:
// the file dialog and the sampler answer there.
#pragma once

#include "Effects/ChromaKeyEffect.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Ui/ScreenColorSampler.h"

#include <QFileDialog>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;

namespace tessaroy::views {

class ColorButton;
class ElidedLabel;
class FloatSlider;

class ChromaKeyControlsView final : public QWidget {
    Q_OBJECT
public:
    ChromaKeyControlsView(std::shared_ptr<effects::ChromaKeyEffect> effect,
        platform::ScreenColorSampler& colorSampler, QWidget* parent = nullptr);

    void showValues();

    // The stored value of `key`, `missing` when the effect has no such parameter.
    float value(const QString& key, float missing) const;
    // Writes an existing parameter exactly as given (nothing clamped); a missing key is not created.
    void safeSet(const QString& key, float value);
    void setKeyPreset(float red, float green, float blue);
    // A colour from the screen: the key, then "strength" raised to 0.6 and "softness" to 0.25.
    void applyPickedColor(const QColor& color);
    void quickFitContain();
    void quickFillCover();
    void quickCenter();
    // Opens the file dialog for the background plate.
    void uploadBackground();
    QFileDialog* fileDialog() const { return fileDialog_; }
    // What choosing a file in the dialog does; the file is read off the GUI thread.
    QCoro::Task<> loadBackground(QString path);

private:
    FloatSlider* interactiveSlider(
        const QString& label, const char* key, double minimum, double maximum, double step);
    void setKeyColor(const QColor& color);
    void setKeyComponents(float red, float green, float blue);
    void raiseFloors(float strength, float softness);
    // The fill mode, scale 1, centred, unrotated.
    void quickPlace(float fillMode);

    std::shared_ptr<effects::ChromaKeyEffect> effect_;
    ColorButton* keyColor_;
    QCheckBox* viewMatte_;
    std::vector<std::pair<FloatSlider*, QString>> sliders_;
    QLabel* preview_;
    QPushButton* clear_;
    QPushButton* play_;
    QCheckBox* loop_;
    QButtonGroup* fillMode_;
    ElidedLabel* backgroundName_;
    QLabel* backgroundError_;
    QPointer<QFileDialog> fileDialog_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
