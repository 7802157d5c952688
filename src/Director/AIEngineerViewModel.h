// The automatic director as the switcher sees it: started and stopped, told the cameras it may switch
// between and fed frames to analyse. It asks for a switch by posting aiEngineerSwitchRequest with a
// DirectorDecision. The director itself implements this; owned (shared) by the switcher; main thread,
// except that frames may be published from any task.
#pragma once

#include "Director/AIEngineerState.h"
#include "Director/Model/CameraConfig.h"

#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Runtime/Task.h"
#include "Platform/Time/MediaTime.h"

#include <QString>

#include <cstdint>

namespace tessaroy::director {

class AIEngineerViewModel {
public:
    virtual ~AIEngineerViewModel();

    // Nothing when already running.
    virtual QCoro::Task<void> start() = 0;
    virtual QCoro::Task<void> stop() = 0;
    // Appends, without de-duplication.
    virtual QCoro::Task<void> addCamera(CameraConfig camera) = 0;
    virtual QCoro::Task<void> publishFrame(QString sourceID, platform::SharedPixelBuffer pixelBuffer,
        platform::MediaTime presentationTime, std::uint64_t hostTime)
        = 0;

    AIEngineerState state;
};

} // namespace tessaroy::director
