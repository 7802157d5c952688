/*
 * Presents one parameter in three places, a slider, a read-out button and a text field, all filled
 * from the binding and all storing through it. Each store reads the whole parameter first and
 * replaces only its value, so the name, range and step are passed back as they stand. The read-out
 * and the field take turns in the same spot, and whether the field is hidden serves as the editing
 * state. Nothing here subscribes to the effect, so the owner has to call showValues after a
 * change.
 */
#include "Views/Effects/EffectParameterSlider.h"

#include "Views/Controls/FloatSlider.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

namespace {

// The fixed width gives the tracks of stacked sliders the same ends, whatever their bounds: 1
// reads "1.0" and 10 reads "10.0" in the same space.
QLabel* boundLabel(float bound, Qt::Alignment alignment)
{
    QLabel* label = HubLabel::make(
        FloatSlider::format("%.1f", bound), platform::FontRole::caption2, HubLabel::Colour::secondary);
    label->setFixedWidth(30);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

EffectParameterSlider::EffectParameterSlider(
    EffectParameterBinding parameter, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , parameter_(std::move(parameter))
    , readout_(new QToolButton)
    , field_(new QLineEdit)
{
    // Name, range and step are taken from this one reading; showValues later refreshes the value
    // alone.
    const effects::EffectParameter current = parameter_.get();
    slider_ = new FloatSlider(current.range.lowerBound, current.range.upperBound, current.step);
    setObjectName(QStringLiteral("parameterSlider_") + parameter_.key);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* caption = new QHBoxLayout;
    QLabel* name = HubLabel::make(current.name, platform::FontRole::caption2);
    name->setObjectName(QStringLiteral("parameterName"));
    caption->addWidget(name);
    caption->addStretch();
    readout_->setObjectName(QStringLiteral("parameterValue"));
    readout_->setAutoRaise(true);
    readout_->setFont(platform::font(platform::FontRole::caption2));
    readout_->setStyleSheet(
        QStringLiteral("QToolButton { color: palette(button-text); background: %1; border-radius: 4px; "
                       "padding: 2px 6px; }")
            .arg(TahoeDesign::withOpacity(color, 0.2).name(QColor::HexArgb)));
    connect(readout_, &QToolButton::clicked, this, &EffectParameterSlider::startEditing);
    caption->addWidget(readout_);
    field_->setObjectName(QStringLiteral("parameterField"));
    field_->setFixedWidth(60);
    field_->setFont(platform::font(platform::FontRole::caption2));
    field_->hide();
    connect(field_, &QLineEdit::returnPressed, this, &EffectParameterSlider::submit);
    caption->addWidget(field_);
    column->addLayout(caption);

    auto* track = new QHBoxLayout;
    track->addWidget(boundLabel(current.range.lowerBound, Qt::AlignLeft));
    slider_->slider()->setAccessibleName(current.name);
    slider_->setAccentColor(color);
    // The parameter is fetched again at each move rather than captured from the constructor, so a
    // store does not bring back old data.
    connect(slider_, &FloatSlider::valueChanged, this, [this](double value) {
        effects::EffectParameter changed = parameter_.get();
        changed.value = float(value);
        parameter_.set(changed);
    });
    track->addWidget(slider_, 1);
    track->addWidget(boundLabel(current.range.upperBound, Qt::AlignRight));
    column->addLayout(track);
    showValues();
}

void EffectParameterSlider::showValues()
{
    const effects::EffectParameter current = parameter_.get();
    readout_->setText(FloatSlider::format("%.2f", current.value));
    slider_->setValue(current.value);
    // An open field follows outside changes only until the user types in it; from then on the
    // typed text stays until Return.
    if (isEditing() && !field_->isModified())
        field_->setText(QLocale().toString(current.value, 'f', 2));
}

bool EffectParameterSlider::isEditing() const
{
    // isVisible would also be false while the card or window around the field is not shown.
    // isHidden depends on the field's own hide and show, so the editing state survives that.
    return !field_->isHidden();
}

void EffectParameterSlider::startEditing()
{
    field_->setText(QLocale().toString(parameter_.get().value, 'f', 2));
    field_->setModified(false);
    readout_->hide();
    field_->show();
    field_->setFocus();
}

void EffectParameterSlider::submit()
{
    // Hiding the field first ends the editing state, so a showValues set off by the store below
    // updates the read-out and leaves the field alone.
    field_->hide();
    readout_->show();
    effects::EffectParameter changed = parameter_.get();
    bool parsed = false;
    const float typed = QLocale().toFloat(field_->text(), &parsed);
    // Text the format cannot read, "nan" and "inf" among it, leaves the value as it was; it is
    // still brought into the range.
    if (parsed && std::isfinite(typed))
        changed.value = typed;
    // With a range of 0 to 1, a typed 1.5 passes the lower bound as 1.5 and is cut to 1, while -2
    // is raised to 0. The step is not applied here, so a typed value may lie between two slider
    // steps. Should the bounds be reversed, the upper one wins; std::clamp would be undefined in
    // that case.
    changed.value = std::min(std::max(changed.value, changed.range.lowerBound), changed.range.upperBound);
    parameter_.set(changed);
}

} // namespace tessaroy::views
