// The production's side of a recording as the recording service uses it: connect a sink to the
// program, and disconnect it. The application's is the production manager (`ProductionRecordingHookup`);
// tests give a fake. Main thread.
#pragma once

#include "Production/RecordingSink.h"

#include "Platform/Runtime/Task.h"

#include <memory>

namespace tessaroy::recording {

class ProgramRecordingHookup {
public:
    virtual ~ProgramRecordingHookup() = default;

    virtual QCoro::Task<void> connect(std::shared_ptr<production::RecordingSink> sink) = 0;
    virtual QCoro::Task<void> disconnect() = 0;
};

} // namespace tessaroy::recording
