/*
 * Binds six sliders to four published values of an overlay: centre and size take two sliders each,
 * rotation and opacity one. A slider move replaces the value in the overlay, and a change of any
 * of the four values, from here or elsewhere, runs showValues, which sets all six sliders. The
 * overlay is held by reference and must outlive the controls.
 */
#include "Views/Effects/OverlayPlacementControls.h"

#include "Views/Controls/FloatSlider.h"
#include "Views/Hub/HubLabel.h"

#include <QGridLayout>
#include <QSlider>

namespace tessaroy::views {

OverlayPlacementControls::OverlayPlacementControls(effects::OverlayEffect& overlay, QWidget* parent)
    : QWidget(parent)
    , overlay_(overlay)
    , x_(slider(QStringLiteral("X"), 0, 1, "overlayX"))
    , y_(slider(QStringLiteral("Y"), 0, 1, "overlayY"))
    , width_(slider(QStringLiteral("W"), 0.05, 1, "overlayW"))
    , height_(slider(QStringLiteral("H"), 0.05, 1, "overlayH"))
    , rotation_(slider(QStringLiteral("Rot"), -180, 180, "overlayRotation"))
    , opacity_(slider(tr("Opacity"), 0, 1, "overlayOpacity"))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // This table sets the arrangement on screen: X beside Y, W beside H, rotation beside opacity.
    FloatSlider* const rows[3][2] = {{x_, y_}, {width_, height_}, {rotation_, opacity_}};
    // Each row reads text, slider, text, slider; the texts are plain and as wide as they are.
    for (int row = 0; row < 3; ++row) {
        for (int pair = 0; pair < 2; ++pair) {
            FloatSlider* slider = rows[row][pair];
            // A pair takes two grid columns: pair 0 has its text in column 0 and slider in 1, pair
            // 1 in 2 and 3. The visible text is the accessible name given in slider(), so the two
            // cannot differ.
            grid->addWidget(
                HubLabel::make(slider->slider()->accessibleName(), platform::FontRole::body), row, pair * 2);
            grid->addWidget(slider, row, pair * 2 + 1);
            grid->setColumnStretch(pair * 2 + 1, 1);
        }
    }
    // Each component is written into the value as it is at the moment of the move.
    connect(x_, &FloatSlider::valueChanged, this, [this](double value) {
        // The point is published as a whole, so it is copied, changed and assigned back in one
        // step: with the centre at (0.5, 0.3), moving X to 0.7 stores (0.7, 0.3) and leaves no
        // half-changed value for observers.
        QPointF center = overlay_.centerNorm;
        center.setX(value);
        overlay_.centerNorm = center;
    });
    connect(y_, &FloatSlider::valueChanged, this, [this](double value) {
        QPointF center = overlay_.centerNorm;
        center.setY(value);
        overlay_.centerNorm = center;
    });
    connect(width_, &FloatSlider::valueChanged, this, [this](double value) {
        QSizeF size = overlay_.sizeNorm;
        size.setWidth(value);
        overlay_.sizeNorm = size;
    });
    connect(height_, &FloatSlider::valueChanged, this, [this](double value) {
        QSizeF size = overlay_.sizeNorm;
        size.setHeight(value);
        overlay_.sizeNorm = size;
    });
    connect(rotation_, &FloatSlider::valueChanged, this,
        [this](double value) { overlay_.rotationDegrees = float(value); });
    connect(opacity_, &FloatSlider::valueChanged, this,
        [this](double value) { overlay_.opacity = float(value); });
    const auto follow = [this](const auto&) { showValues(); };
    subscriptions_ += overlay_.centerNorm.didChange.connect(this, follow);
    subscriptions_ += overlay_.sizeNorm.didChange.connect(this, follow);
    subscriptions_ += overlay_.rotationDegrees.didChange.connect(this, follow);
    subscriptions_ += overlay_.opacity.didChange.connect(this, follow);
    // The sliders were made without the overlay's values; this brings them to its present state.
    showValues();
}

// Runs from the constructor's initialiser list, before the later members exist, so it must not use
// any member of this class. The slider it returns has no parent until the grid takes it.
FloatSlider* OverlayPlacementControls::slider(
    const QString& label, double minimum, double maximum, const char* objectName)
{
    auto* made = new FloatSlider(minimum, maximum);
    made->setObjectName(QString::fromLatin1(objectName));
    made->slider()->setAccessibleName(label);
    return made;
}

void OverlayPlacementControls::showValues()
{
    x_->setValue(overlay_.centerNorm->x());
    y_->setValue(overlay_.centerNorm->y());
    width_->setValue(overlay_.sizeNorm->width());
    height_->setValue(overlay_.sizeNorm->height());
    rotation_->setValue(overlay_.rotationDegrees);
    opacity_->setValue(overlay_.opacity);
}

} // namespace tessaroy::views
