/*
 * Keeps no copy of the value: a move of the slider goes to the setter, and refresh then reads the
 * getter to place the slider and write the readout. Both functions must be set, since the
 * constructor already calls the getter.
 */
#include "Views/Director/Panel/SettingsSlider.h"

#include "Views/Controls/FloatSlider.h"
#include "Views/Director/Panel/PanelStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace tessaroy::views {

SettingsSlider::SettingsSlider(
    const QString& title, Binding value, double minimum, double maximum, const QString& unit, QWidget* parent)
    : QWidget(parent)
    , title_(title)
    , value_(std::move(value))
    , unit_(unit)
{
    setObjectName(QStringLiteral("settingsSlider"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* labels = new QHBoxLayout;
    labels->addWidget(panel::text(title, platform::FontRole::caption));
    labels->addStretch();
    readout_ = panel::text(QString(), platform::FontRole::caption, panel::secondaryColour());
    readout_->setObjectName(QStringLiteral("settingsReadout"));
    labels->addWidget(readout_);
    column->addLayout(labels);
    slider_ = new FloatSlider(minimum, maximum);
    slider_->slider()->setAccessibleName(title);
    column->addWidget(slider_);
    connect(slider_, &FloatSlider::valueChanged, this, [this](double moved) {
        value_.set(moved);
        // Reads the value back, so the readout tells what was stored, not merely where the slider
        // was moved.
        refresh();
    });
    refresh();
}

void SettingsSlider::refresh()
{
    const double current = value_.get();
    slider_->setValue(current);
    // One decimal and then the unit: 3 with "s" reads "3.0s". The label is touched only when this
    // text differs.
    const QString shown = FloatSlider::format("%.1f", current) + unit_;
    if (readout_->text() != shown)
        readout_->setText(shown);
}

QString SettingsSlider::readout() const
{
    return readout_->text();
}

} // namespace tessaroy::views
