// The "Effects" tab of the sources panel: "Effects & Filters" over a scrolling two-column grid of
// the effect manager's library (the ten built-in effects), in the library's order, each a tile to
// drag onto a monitor, or to double-click (or Return) onto the selected bus: the program bus while its
// chain is the effect manager's selected chain, else the preview bus. The grid follows the library
// when it changes. Owned by the sources panel; main thread only; the managers outlive it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QList>
#include <QWidget>

class QGridLayout;

namespace tessaroy::effects {
class EffectManager;
}

namespace tessaroy::production {
class PreviewProgramManager;
}

namespace tessaroy::views {

class EffectsSourceView : public QWidget {
    Q_OBJECT
public:
    EffectsSourceView(effects::EffectManager& effectManager, production::PreviewProgramManager& switcher,
        QWidget* parent = nullptr);

    // The tiles now shown, in the library's order.
    QList<QWidget*> tiles() const { return m_tiles; }

private:
    void rebuild();
    void addToSelectedBus(const QString& effectName);

    effects::EffectManager& m_effects;
    production::PreviewProgramManager& m_switcher;
    QGridLayout* m_grid;
    QList<QWidget*> m_tiles;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
