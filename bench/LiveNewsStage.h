// The "News Studio" stage with its first LED wall showing a camera feed whose picture alternates red
// and blue at each `nextPicture`, for the stage benchmarks. Main thread only.
#pragma once

#include "Devices/CameraFeed.h"
#include "Production/StudioTemplateStage.h"
#include "Studio/VirtualStudioManager.h"

#include <QImage>

#include <memory>

namespace bench {

struct LiveNewsStage {
    tessaroy::studio::VirtualStudioManager stage;
    std::shared_ptr<tessaroy::studio::StudioObject> wall;
    std::shared_ptr<tessaroy::devices::CameraFeed> feed;
    QImage pictures[2] {QImage(1280, 720, QImage::Format_ARGB32), QImage(1280, 720, QImage::Format_ARGB32)};
    int turn = 0;

    LiveNewsStage()
    {
        tessaroy::production::buildTemplateStage(tessaroy::production::StudioTemplate::news, stage);
        wall = stage.studioObjects->front();
        tessaroy::devices::CameraDeviceInfo device;
        device.id = device.deviceID = "bench";
        feed = std::make_shared<tessaroy::devices::CameraFeed>(device);
        feed->connectionStatus = tessaroy::devices::CameraFeed::ConnectionStatus::connected();
        stage.startLEDWallFeed(wall, feed);
        pictures[0].fill(Qt::red);
        pictures[1].fill(Qt::blue);
    }
    void nextPicture()
    {
        feed->previewImage = pictures[turn++ % 2];
        stage.feedLoopOf(wall)->tick();
    }
};

} // namespace bench
