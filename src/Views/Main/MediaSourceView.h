// The "Media" tab of the sources panel: "Media Library" with an add button over the window's media
// list as a grid of tiles (columns at least 100 wide), or "No Media Files" with "Add Files" while
// the list is empty. Both add controls set the window's import request; a tile's selection loads
// its file onto preview (onto program while studio mode is off), and 0.1 s later, once the new
// source has settled, announces a change on the switcher and then on the production, so every
// view that observes either is drawn again. It imports nothing itself.
// Owned by the sources panel; main thread only; the window state and managers outlive it, and its
// factory has its stand-ins (a scheduler among them).
#pragma once

#include "Media/MediaFile.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Time/TimerHandle.h"
#include "Views/Main/MainWindowFactory.h"

#include <QWidget>

#include <chrono>
#include <vector>

class QVBoxLayout;

namespace tessaroy::views {

class MainWindowState;

class MediaSourceView : public QWidget {
    Q_OBJECT
public:
    MediaSourceView(MainWindowState& state, production::UnifiedProductionManager& production,
        production::LayerStackManager& layers, MainWindowFactory factory, QWidget* parent = nullptr);

    // The tiles now shown, in list order.
    static constexpr std::chrono::milliseconds settleDelay {100};

    MediaSourceView(const MediaSourceView&) = delete;
    MediaSourceView& operator=(const MediaSourceView&) = delete;
    ~MediaSourceView() override;

    QList<QWidget*> tiles() const { return m_tiles; }
    void select(const media::MediaFile& file);

private:
    void rebuild();
    void announceChange();

    MainWindowState& m_state;
    production::UnifiedProductionManager& m_production;
    production::LayerStackManager& m_layers;
    MainWindowFactory m_factory;
    QWidget* m_empty;
    QWidget* m_grid;
    QWidget* m_scroll;
    QList<QWidget*> m_tiles;
    // One late notice for each selection, in the order they were made.
    std::vector<platform::TimerHandle> m_notices;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
