// Edits the selected effect preset: its blur switch and amount, and the amount of each of its effects,
// or "No preset selected". Every change copies the preset as the manager holds it at that moment,
// changes the one field and hands it back through `updatePreset`, so quick changes in a row each keep
// the others. Follows the preset manager. Main thread only.
#pragma once

#include "Effects/PresetManager.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QScrollArea>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace tessaroy::views {

class FloatSlider;

class EffectControlsView final : public QScrollArea {
    Q_OBJECT
public:
    explicit EffectControlsView(effects::PresetManager& presetManager, QWidget* parent = nullptr);

    QCheckBox* blurEnabled() const { return blurEnabled_; }
    FloatSlider* blurAmount() const { return blurAmount_; }
    const std::vector<FloatSlider*>& effectAmounts() const { return effectAmounts_; }
    QLabel* noSelection() const { return noSelection_; }

private:
    void showPreset();
    void build(const effects::Preset& preset);
    void edit(const std::function<void(effects::Preset&)>& change) const;

    effects::PresetManager& presetManager_;
    QVBoxLayout* column_;
    QLabel* noSelection_;
    QWidget* editor_ = nullptr;
    QCheckBox* blurEnabled_ = nullptr;
    FloatSlider* blurAmount_ = nullptr;
    std::vector<FloatSlider*> effectAmounts_;
    // What the editor was built for: the preset and its number of effects.
    std::optional<std::pair<QString, qsizetype>> builtFor_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
