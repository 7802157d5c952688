// The recording hookup of a production manager. Holds the manager, which must outlive it. Main thread.
#pragma once

#include "Recording/ProgramRecordingHookup.h"

#include "Production/UnifiedProductionManager.h"

namespace tessaroy::recording {

class ProductionRecordingHookup final : public ProgramRecordingHookup {
public:
    explicit ProductionRecordingHookup(production::UnifiedProductionManager& manager)
        : manager_(manager)
    {
    }

    QCoro::Task<void> connect(std::shared_ptr<production::RecordingSink> sink) override
    {
        return manager_.connectRecordingSink(std::move(sink));
    }
    QCoro::Task<void> disconnect() override { return manager_.disconnectRecordingSink(); }
    std::optional<production::RecordedMediaSegment> takeMediaSegment() override
    {
        return manager_.takeMediaSegment();
    }

private:
    production::UnifiedProductionManager& manager_;
};

} // namespace tessaroy::recording
