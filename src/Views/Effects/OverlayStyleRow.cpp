/*
 * Edits two published values, handed in separately from the overlay they belong to. User changes
 * go to the value and then to markNeedsRedraw; changes made elsewhere arrive through didChange and
 * merely update the controls. The overlay and both values are used by reference, so they must
 * outlive the row.
 */
#include "Views/Effects/OverlayStyleRow.h"

#include "Views/Controls/ColorButton.h"
#include "Views/Hub/HubLabel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace tessaroy::views {

OverlayStyleRow::OverlayStyleRow(effects::OverlayEffect& overlay, platform::Published<QColor>& textColor,
    platform::Published<bool>& shadow, QWidget* parent)
    : QWidget(parent)
    , textColor_(textColor)
    , shadow_(shadow)
    , color_(new ColorButton(true))
    , shadowBox_(new QCheckBox(tr("Shadow")))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(HubLabel::make(tr("Color"), platform::FontRole::body));
    color_->setObjectName(QStringLiteral("overlayColor"));
    connect(color_, &ColorButton::colorChosen, this, [this, &overlay](const QColor& chosen) {
        textColor_ = chosen;
        overlay.markNeedsRedraw();
    });
    row->addWidget(color_);
    shadowBox_->setObjectName(QStringLiteral("overlayShadow"));
    connect(shadowBox_, &QCheckBox::toggled, this, [this, &overlay](bool on) {
        shadow_ = on;
        overlay.markNeedsRedraw();
    });
    row->addWidget(shadowBox_);
    row->addStretch();
    const auto follow = [this](const auto&) { showValues(); };
    subscriptions_ += textColor_.didChange.connect(this, follow);
    subscriptions_ += shadow_.didChange.connect(this, follow);
    showValues();
}

void OverlayStyleRow::showValues()
{
    color_->setColor(textColor_);
    // setChecked emits toggled when the state changes; unblocked, a shadow change made elsewhere
    // would be stored a second time and ask for a redraw from here.
    const QSignalBlocker blocker(shadowBox_);
    shadowBox_->setChecked(shadow_);
}

} // namespace tessaroy::views
