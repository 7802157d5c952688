// Texts the camera diagnostics share: the time of day of their log lines, a camera's capture
// formats as the device layer reports them, a count of frames, a camera's model and the colour of a
// feed's status. Any thread.
#pragma once

#include "Devices/CameraFeed.h"
#include "Devices/VideoFormatInfo.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <vector>

namespace tessaroy::views {

// The locale's time of day with seconds, without a date or time zone.
QString diagnosticsTimeText(const QDateTime& moment);
// "Formats: 640×480 YUYV 30, 15 fps; 1280×720 MJPEG 30 fps", or "Formats: none reported".
QString cameraFormatsText(const std::vector<devices::VideoFormatInfo>& formats);
// "1 frame", "30 frames".
QString frameCountText(int frames);
// "Model: <id>"; a USB camera's id is its vendor:product ("1d6b:0102").
QString cameraModelText(const std::string& modelID);
// The style-sheet colour of a feed's status.
QColor connectionStatusColour(devices::CameraFeed::ConnectionStatus::Color colour);

} // namespace tessaroy::views
