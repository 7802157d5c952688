// Picks the selected effect preset from a pop-up of the presets in stored order and adds a new one
// ("New Preset", which the manager selects). No entry is marked while the selection names no preset.
// Follows the preset manager. Main thread only.
#pragma once

#include "Effects/PresetManager.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

class QComboBox;
class QToolButton;

namespace tessaroy::views {

class PresetSelectionView final : public QWidget {
    Q_OBJECT
public:
    explicit PresetSelectionView(effects::PresetManager& presetManager, QWidget* parent = nullptr);

    QComboBox* picker() const { return picker_; }
    QToolButton* addButton() const { return add_; }

private:
    void showPresets();

    effects::PresetManager& presetManager_;
    QComboBox* picker_;
    QToolButton* add_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
