// The "Effects" tab of the sources panel: "Effects & Filters" over a scrolling two-column grid of
// the effect manager's library (the ten built-in effects), in the library's order, each a tile to
// drag onto a monitor; the grid follows the library when it changes.
// Owned by the sources panel; main thread only; the effect manager outlives it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QList>
#include <QWidget>

class QGridLayout;

namespace tessaroy::effects {
class EffectManager;
}

namespace tessaroy::views {

class EffectsSourceView : public QWidget {
    Q_OBJECT
public:
    explicit EffectsSourceView(effects::EffectManager& effectManager, QWidget* parent = nullptr);

    // The tiles now shown, in the library's order.
    QList<QWidget*> tiles() const { return m_tiles; }

private:
    void rebuild();

    effects::EffectManager& m_effects;
    QGridLayout* m_grid;
    QList<QWidget*> m_tiles;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
