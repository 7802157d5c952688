// The "Media" tab of the sources panel: "Media Library" with an add button over the window's media
// list as a grid of tiles (columns at least 100 wide), or "No Media Files" with "Add Files" while
// the list is empty. Both add controls set the window's import request; a tile's selection loads
// its file onto preview (onto program while studio mode is off). It imports nothing itself.
// Owned by the sources panel; main thread only; the window state and managers outlive it.
#pragma once

#include "Media/MediaFile.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Views/Main/MainWindowFactory.h"

#include <QWidget>

class QVBoxLayout;

namespace tessaroy::views {

class MainWindowState;

class MediaSourceView : public QWidget {
    Q_OBJECT
public:
    MediaSourceView(MainWindowState& state, production::UnifiedProductionManager& production,
        production::LayerStackManager& layers, MainWindowFactory factory, QWidget* parent = nullptr);

    // The tiles now shown, in list order.
    QList<QWidget*> tiles() const { return m_tiles; }
    void select(const media::MediaFile& file);

private:
    void rebuild();

    MainWindowState& m_state;
    production::UnifiedProductionManager& m_production;
    production::LayerStackManager& m_layers;
    MainWindowFactory m_factory;
    QWidget* m_empty;
    QWidget* m_grid;
    QWidget* m_scroll;
    QList<QWidget*> m_tiles;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
