// "LED Wall Feeds": every LED wall of the stage with the feed it shows, a "LIVE" badge on the
// walls that show one and a "Connect" button on the others, which asks the screen for the
// camera-feed modal of that wall. Main thread only.
#pragma once

#include "Views/VirtualProduction/RebuildingPanel.h"

#include "Studio/VirtualStudioManager.h"

#include "Devices/CameraFeedManager.h"

namespace tessaroy::views {

class LEDWallStatusPanel final : public RebuildingPanel {
public:
    LEDWallStatusPanel(studio::VirtualStudioManager& stage, devices::CameraFeedManager& feeds, QWidget* parent = nullptr);

protected:
    void build(QVBoxLayout& column) override;

private:
    QWidget* wallRow(const std::shared_ptr<studio::StudioObject>& wall);

    studio::VirtualStudioManager& m_stage;
    devices::CameraFeedManager& m_feeds;
};

} // namespace tessaroy::views
