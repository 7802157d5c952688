// The "Cameras" tab of the sources panel: "Camera Sources" with "Refresh" over a two-column grid
// of the discovered cameras and, while any feed runs, "Live Camera Feeds" with their count and a
// grid of the running feeds. It shows the camera feed manager's lists as they change; each
// appearance runs a discovery, and "Refresh" a forced one that also starts a feed on every camera.
// Owned by the sources panel; main thread only; the production outlives it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Views/Main/MainWindowFactory.h"

#include <QWidget>

class QGridLayout;
class QLabel;

namespace tessaroy::views {

class CamerasSourceView : public QWidget {
    Q_OBJECT
public:
    CamerasSourceView(production::UnifiedProductionManager& production, MainWindowFactory factory, QWidget* parent = nullptr);

    int deviceTileCount() const { return m_deviceTiles.size(); }
    int feedTileCount() const { return m_feedTiles.size(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildDevices();
    void rebuildFeeds();

    production::UnifiedProductionManager& m_production;
    MainWindowFactory m_factory;
    QGridLayout* m_devices;
    QWidget* m_feedsSection;
    QLabel* m_feedCount;
    QGridLayout* m_feeds;
    QList<QWidget*> m_deviceTiles;
    QList<QWidget*> m_feedTiles;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
