// What the production owns of the outputs that show its program elsewhere (the external display and
// its mapping): made by the production's dependencies where its start-up places them, told of the
// production once it is wired, and released before the compositors they read.
// Main thread only; owned by the production manager.
#pragma once

namespace tessaroy::production {

class UnifiedProductionManager;

class ProgramOutputs {
public:
    virtual ~ProgramOutputs() = default;
    virtual void attach(UnifiedProductionManager& production) = 0;
};

} // namespace tessaroy::production
