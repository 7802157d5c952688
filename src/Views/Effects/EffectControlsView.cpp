/*
 * Shows the selected preset as a column of controls and writes each control's change back to the
 * preset manager. Changes to the preset list or the selection lead to `showPreset`, which rebuilds
 * the controls only when the preset or its number of effects differs and otherwise just refreshes
 * their values. The controls hold no preset of their own: their handlers go through `edit`, which
 * starts from the manager's current copy.
 */
#include "Views/Effects/EffectControlsView.h"

#include "Views/Controls/FloatSlider.h"
#include "Views/Hub/HubLabel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// A plain text as wide as it is, then the slider it names.
QHBoxLayout* textAndSlider(const QString& text, FloatSlider* slider)
{
    auto* row = new QHBoxLayout;
    row->addWidget(HubLabel::make(text, platform::FontRole::body));
    // The label is a separate widget with no link to the slider, so the inner slider is given the
    // same text for screen readers.
    slider->slider()->setAccessibleName(text);
    row->addWidget(slider, 1);
    return row;
}

} // namespace

EffectControlsView::EffectControlsView(effects::PresetManager& presetManager, QWidget* parent)
    : QScrollArea(parent)
    , presetManager_(presetManager)
    , column_(new QVBoxLayout)
    , noSelection_(
          HubLabel::make(tr("No preset selected"), platform::FontRole::body, HubLabel::Colour::secondary))
{
    setObjectName(QStringLiteral("effectControls"));
    setWidgetResizable(true);
    auto* content = new QWidget;
    content->setLayout(column_);
    column_->setContentsMargins(16, 16, 16, 16);
    column_->setSpacing(16);
    noSelection_->setObjectName(QStringLiteral("noPresetSelected"));
    column_->addWidget(noSelection_);
    column_->addStretch();
    setWidget(content);
    const auto follow = [this](const auto&) { showPreset(); };
    subscriptions_ += presetManager_.presets.didChange.connect(this, follow);
    subscriptions_ += presetManager_.selectedPresetID.didChange.connect(this, follow);
    showPreset();
}

void EffectControlsView::showPreset()
{
    const std::optional<effects::Preset> preset = presetManager_.selectedPreset();
    noSelection_->setVisible(!preset);
    // The id and the effect count decide whether the editor still fits. Moving an amount from 0.2
    // to 0.7 leaves the pair equal, so the slider in use survives; going from two effects to three
    // changes it and forces a rebuild.
    const auto shape
        = preset ? std::optional(std::pair {preset->id, qsizetype(preset->effects.size())}) : std::nullopt;
    if (shape != builtFor_) {
        builtFor_ = shape;
        if (editor_) {
            // A control of the old editor may be the one reporting this change.
            editor_->hide();
            editor_->deleteLater();
            editor_ = nullptr;
            // These pointed into the old editor. With no preset selected nothing replaces them, so
            // the accessors then give null and an empty list.
            blurEnabled_ = nullptr;
            blurAmount_ = nullptr;
            effectAmounts_.clear();
        }
        if (preset)
            build(*preset);
    }
    if (!preset)
        return;
    // Without the blocker, `setChecked` would emit `toggled` and send the shown value back through
    // `edit` as if the user had changed it.
    const QSignalBlocker blocker(blurEnabled_);
    blurEnabled_->setChecked(preset->isBlurEnabled);
    blurAmount_->setValue(preset->blurAmount);
    // The sliders match the preset's effects one to one, since a different count would have
    // rebuilt them above.
    for (std::size_t index = 0; index < effectAmounts_.size(); ++index)
        effectAmounts_[index]->setValue(preset->effects[qsizetype(index)].amount);
}

void EffectControlsView::build(const effects::Preset& preset)
{
    // The controls are created without the preset's values; `showPreset` fills them in right after
    // this returns.
    editor_ = new QWidget;
    auto* editorColumn = new QVBoxLayout(editor_);
    editorColumn->setContentsMargins(0, 0, 0, 0);
    editorColumn->setSpacing(16);
    auto* blur = new QGroupBox(tr("Blur"));
    auto* blurColumn = new QVBoxLayout(blur);
    blurEnabled_ = new QCheckBox(tr("Enabled"));
    blurEnabled_->setObjectName(QStringLiteral("presetBlurEnabled"));
    // The inner lambda may capture `on` by reference because `edit` calls it before returning.
    connect(blurEnabled_, &QCheckBox::toggled, this,
        [this](bool on) { edit([&](effects::Preset& edited) { edited.isBlurEnabled = on; }); });
    blurColumn->addWidget(blurEnabled_);
    blurAmount_ = new FloatSlider(0, 1);
    blurAmount_->setObjectName(QStringLiteral("presetBlurAmount"));

    connect(blurAmount_, &FloatSlider::valueChanged, this,
        [this](double value) { edit([&](effects::Preset& edited) { edited.blurAmount = float(value); }); });
    blurColumn->addLayout(textAndSlider(tr("Amount"), blurAmount_));
    editorColumn->addWidget(blur);
    if (!preset.effects.isEmpty()) {
        auto* effectsBox = new QGroupBox(tr("Effects"));
        effectsBox->setObjectName(QStringLiteral("presetEffects"));
        auto* effectsColumn = new QVBoxLayout(effectsBox);
        for (qsizetype index = 0; index < preset.effects.size(); ++index) {
            auto* amount = new FloatSlider(0, 1);
            // The index is captured by value, as it must outlive the loop. It is checked again on
            // use because `edit` works on the preset stored at that time, which may have fewer
            // effects.
            connect(amount, &FloatSlider::valueChanged, this, [this, index](double value) {
                edit([&](effects::Preset& edited) {
                    if (index < edited.effects.size())
                        edited.effects[index].amount = float(value);
                });
            });
            effectsColumn->addLayout(textAndSlider(preset.effects[index].type, amount));
            effectAmounts_.push_back(amount);
        }
        editorColumn->addWidget(effectsBox);
    }
    // Index 0 puts the editor above the "No preset selected" label and the stretch that keeps the
    // contents at the top.
    column_->insertWidget(0, editor_);
}

void EffectControlsView::edit(const std::function<void(effects::Preset&)>& change) const
{
    // From the preset as stored now, not as it was last shown.
    std::optional<effects::Preset> current = presetManager_.selectedPreset();
    // With nothing selected the change is dropped without calling `change`.
    if (!current)
        return;
    change(*current);
    (void)presetManager_.updatePreset(*current);
}

} // namespace tessaroy::views
