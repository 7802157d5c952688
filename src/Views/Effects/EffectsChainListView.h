// One bus chain as a list: a chain row with the chain's own "Enable All" switch and its opacity with a
// percentage read-out, then one effect row per effect in chain order (or "No effects in <bus>"). Rows
// keep their identity (and expanded state) by effect id across removals and moves; their remove, move
// and duplicate actions go through the chain's own operations at the effect's current position. Follows
// the chain's changes. Main thread only.
#pragma once

#include "Views/Effects/EffectOutputType.h"

#include "Effects/EffectChain.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Ui/ScreenColorSampler.h"

#include <QUuid>
#include <QWidget>

#include <map>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace tessaroy::views {

class EffectListItemView;
class FloatSlider;

class EffectsChainListView final : public QWidget {
    Q_OBJECT
public:
    EffectsChainListView(effects::SharedEffectChain chain, EffectOutputType outputType,
        platform::ScreenColorSampler& colorSampler, QWidget* parent = nullptr);

    const effects::SharedEffectChain& chain() const { return chain_; }
    // The rows in chain order.
    std::vector<EffectListItemView*> rows() const;
    // "100%" for an opacity of 1, the percentage truncated toward zero.
    static QString opacityText(float opacity);

private:
    void showValues();
    void showRows();
    // The effect's position in the chain now; -1 once it has left.
    qsizetype positionOf(const effects::SharedBaseVideoEffect& effect) const;

    effects::SharedEffectChain chain_;
    const EffectOutputType outputType_;
    platform::ScreenColorSampler& colorSampler_;
    QCheckBox* enableAll_;
    FloatSlider* opacity_;
    QLabel* emptyText_;
    QWidget* emptyNotice_ = nullptr;
    QVBoxLayout* rowsColumn_;
    std::map<QUuid, EffectListItemView*> rows_;
    bool shownOnce_ = false;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
