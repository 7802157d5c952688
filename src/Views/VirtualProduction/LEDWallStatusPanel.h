// "LED Wall Feeds": every LED wall of the stage with the feed it shows, a "LIVE" badge on the
// walls whose feed is running and a "Connect" button on the others, which asks the screen for the
// camera-feed modal of that wall. The walls scroll under a fixed header. Main thread only.
#pragma once

#include "Views/VirtualProduction/RebuildingPanel.h"

#include "Studio/VirtualStudioManager.h"

#include "Devices/CameraFeedManager.h"

namespace tessaroy::views {

class LEDWallStatusPanel final : public RebuildingPanel {
public:
    static constexpr int listMaximumHeight = 200;

    LEDWallStatusPanel(studio::VirtualStudioManager& stage, devices::CameraFeedManager& feeds, QWidget* parent = nullptr);

protected:
    void build(QVBoxLayout& column) override;

private:
    QWidget* wallRow(const std::shared_ptr<studio::StudioObject>& wall);
    // The running feed the wall is connected to, followed until the next build; none without one.
    std::shared_ptr<devices::CameraFeed> shownFeed(const studio::StudioObject& wall);

    studio::VirtualStudioManager& m_stage;
    devices::CameraFeedManager& m_feeds;
};

} // namespace tessaroy::views
