/*
 * Builds one of two bodies, chosen by the effect's dynamic type, above a shared reset button. The
 * sliders' column exists only in the slider body, and enter, leave and showValues test that
 * pointer instead of the type. There a change of the effect goes to showValues, which refreshes
 * the existing sliders or has buildSliders replace them when the keys differ. A section serves
 * once: leave ends in its own deletion.
 */
#include "Views/Effects/EffectParameterSection.h"

#include "Effects/ChromaKeyEffect.h"
#include "Platform/Ui/FontRole.h"
#include "Views/Controls/ViewTransition.h"
#include "Views/Effects/ChromaKeyControlsView.h"
#include "Views/Effects/EffectParameterSlider.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

EffectParameterSection::EffectParameterSection(effects::SharedBaseVideoEffect effect,
    platform::ScreenColorSampler& colorSampler, QColor resetColor, QWidget* parent)
    : QWidget(parent)
    , effect_(std::move(effect))
    , reset_(new QPushButton(tr("Reset Parameters")))
{
    setObjectName(QStringLiteral("effectParameters"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(6);
    if (auto chromaKey = std::dynamic_pointer_cast<effects::ChromaKeyEffect>(effect_)) {
        auto* controls = new ChromaKeyControlsView(chromaKey, colorSampler);
        controls->setContentsMargins(0, 0, 0, 4);
        column->addWidget(controls);
    } else {
        // Made only here, so the column that takes it owns it.
        slidersColumn_ = new QVBoxLayout;
        slidersColumn_->setSpacing(6);
        column->addLayout(slidersColumn_);
        buildSliders();
        subscriptions_ += effect_->changed.connect(this, [this] { showValues(); });
    }
    reset_->setObjectName(QStringLiteral("resetParameters"));
    reset_->setFont(platform::font(platform::FontRole::caption2));
    reset_->setStyleSheet(
        QStringLiteral("QPushButton { color: palette(button-text); background: %1; border-radius: 4px; "
                       "padding: 4px 8px; }")
            .arg(TahoeDesign::withOpacity(resetColor, 0.2).name(QColor::HexArgb)));
    // The sliders are not touched here; they read the effect again in showValues when it announces
    // a change.
    connect(reset_, &QPushButton::clicked, this, [this] { effect_->reset(); });
    auto* resetRow = new QHBoxLayout;
    resetRow->addStretch();
    resetRow->addWidget(reset_);
    resetRow->addStretch();
    column->addLayout(resetRow);
}

void EffectParameterSection::enter(bool animated)
{
    // Only sliders slide: the keyer's controls are there at once.
    if (animated && slidersColumn_)
        ViewTransition::enter(this, motion);
}

void EffectParameterSection::leave(bool animated)
{
    // It keeps its place in the card until it has slid away.
    setEnabled(false);
    // Deletion waits for the event loop because the unanimated path runs this lambda while leave
    // is still executing on the same object.
    const auto gone = [this] {
        hide();
        deleteLater();
    };
    if (animated && slidersColumn_)
        ViewTransition::leave(this, TransitionEffect::Kind::towardTrailingEdge, motion, gone);
    else
        gone();
}

void EffectParameterSection::showValues()
{
    if (!slidersColumn_)
        return;
    // The keys come out of the map sorted, so equal sets give equal lists. A mere value change
    // therefore keeps the sliders, and a drag in progress with them; only an added, removed or
    // renamed key leads to a rebuild. The new sliders need no further call, as each reads its
    // value when constructed.
    if (effect_->parameters->keys() != keys_) {
        buildSliders();
        return;
    }
    for (EffectParameterSlider* slider : sliders_)
        slider->showValues();
}

void EffectParameterSection::buildSliders()
{
    // A slider being dragged may be the one reporting the change.
    for (EffectParameterSlider* slider : sliders_) {
        slider->hide();
        slider->deleteLater();
    }
    // The old sliders live on until the event loop deletes them; clearing the list now keeps
    // showValues from reaching them.
    sliders_.clear();
    keys_ = effect_->parameters->keys();
    const QColor tint = effects::categoryColor(effect_->category);
    // QMap keeps its keys in ascending order of their character codes.
    for (const QString& key : keys_) {
        auto* slider = new EffectParameterSlider(EffectParameterBinding::to(effect_, key), tint);
        sliders_.push_back(slider);
        slidersColumn_->addWidget(slider);
    }
}

} // namespace tessaroy::views
