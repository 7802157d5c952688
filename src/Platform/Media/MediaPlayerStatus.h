// Where a player stands with its item. Plain value types.
#pragma once

#include "Platform/Time/MediaTime.h"

namespace tessaroy::platform {

enum class MediaPlayerStatus {
    unknown, // still opening
    readyToPlay,
    failed, // the error says why; the player produces nothing more
};

// What the file holds, known once the player is ready.
struct MediaItemInfo {
    bool hasVideo = false;
    bool hasAudio = false;
    int width = 0; // coded size of the pictures
    int height = 0;
    // The size to show the pictures at: the sample aspect ratio applied, then the rotation (a portrait
    // phone clip is taller than wide).
    int displayWidth = 0;
    int displayHeight = 0;
    int rotationDegrees = 0; // clockwise to show upright: 0, 90, 180 or 270
    double nominalFrameRate = 0; // 0 when unknown
    MediaTime duration = MediaTime::indefinite();
    MediaTime startTime = MediaTime::zero();
};

} // namespace tessaroy::platform
