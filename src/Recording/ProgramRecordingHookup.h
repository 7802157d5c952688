// The production's side of a recording as the recording service uses it: connect a sink to the
// program, and at the stop give the played range of a media program (when a copy of that one file
// loses nothing the recording has), then disconnect; the program goes on playing. The application's is the
// production manager (`ProductionRecordingHookup`); tests give a fake. Main thread.
#pragma once

#include "Production/RecordedMediaSegment.h"
#include "Production/RecordingSink.h"

#include "Platform/Runtime/Task.h"

#include <memory>
#include <optional>

namespace tessaroy::recording {

class ProgramRecordingHookup {
public:
    virtual ~ProgramRecordingHookup() = default;

    virtual QCoro::Task<void> connect(std::shared_ptr<production::RecordingSink> sink) = 0;
    virtual QCoro::Task<void> disconnect() = 0;
    virtual std::optional<production::RecordedMediaSegment> takeMediaSegment() = 0;
};

} // namespace tessaroy::recording
