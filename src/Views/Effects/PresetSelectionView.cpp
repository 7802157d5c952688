/*
 * Keeps a pop-up in step with the preset manager, which holds the only lasting copy of the list
 * and the selection. A user's choice or a press of the add button changes the manager alone; its
 * change signals then lead back to showPresets, which refills the pop-up.
 */
#include "Views/Effects/PresetSelectionView.h"

#include "Views/Controls/IconButton.h"
#include "Views/Hub/HubLabel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

namespace tessaroy::views {

PresetSelectionView::PresetSelectionView(effects::PresetManager& presetManager, QWidget* parent)
    : QWidget(parent)
    , presetManager_(presetManager)
    , picker_(new QComboBox)
    , add_(IconButton::make("plus.circle", tr("New Preset"), "addPreset"))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->addWidget(HubLabel::make(tr("Preset"), platform::FontRole::body));
    picker_->setObjectName(QStringLiteral("presetPicker"));
    picker_->setAccessibleName(tr("Preset"));
    // The activated signal comes only from a user's choice, not from an index set in code.
    connect(picker_, &QComboBox::activated, this,
        [this](int index) { presetManager_.selectedPresetID = picker_->itemData(index).toString(); });
    row->addWidget(picker_, 1);
    connect(add_, &QToolButton::clicked, this,
        [this] { (void)presetManager_.addPreset(QStringLiteral("New Preset")); });
    row->addWidget(add_);
    // Either signal rebuilds everything from the manager's stored values, so the list and the
    // selection may change in either order.
    const auto follow = [this](const auto&) { showPresets(); };
    subscriptions_ += presetManager_.presets.didChange.connect(this, follow);
    subscriptions_ += presetManager_.selectedPresetID.didChange.connect(this, follow);
    showPresets();
}

void PresetSelectionView::showPresets()
{
    // Clearing and refilling moves the current index several times; the blocker keeps those
    // passing values from the picker's listeners.
    const QSignalBlocker blocker(picker_);
    picker_->clear();
    for (const effects::Preset& preset : presetManager_.presets.get())
        picker_->addItem(preset.name, preset.id);
    const auto& selected = presetManager_.selectedPresetID.get();
    picker_->setCurrentIndex(selected ? picker_->findData(*selected) : -1);
}

} // namespace tessaroy::views
