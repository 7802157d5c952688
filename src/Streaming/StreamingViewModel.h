// The main window's live stream: mirrors the streaming engine's status into `isPublishing` and
// `statusMessage`, orders the start and stop of the engine and of the program feed, and shows the
// stream's figures once a second while it runs. Made by the production's streaming hook together
// with its engine, and bound to the production whose program it streams.
// Main thread only; owned by the production.
#pragma once

#include "Audio/AudioEngine.h"
#include "Platform/Observe/Subscription.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"
#include "Production/StreamingViewModelInterface.h"
#include "Streaming/StreamingEngine.h"

#include <QPointer>

#include <memory>

namespace tessaroy::streaming {

class StreamingViewModel final : public production::StreamingViewModelInterface {
public:
    static constexpr std::chrono::seconds statisticsPeriod {1};

    StreamingViewModel(std::unique_ptr<StreamingEngine> engine, std::shared_ptr<audio::AudioEngine> audioEngine,
        platform::Scheduler& scheduler);
    ~StreamingViewModel() override;

    platform::Published<float> programAudioRMS {this, 0.0f};
    platform::Published<float> programAudioPeak {this, 0.0f};

    void bindToProductionManager(production::UnifiedProductionManager& manager) override;
    QCoro::Task<std::expected<void, QString>> start(QString rtmpURL, QString streamKey) override;
    QCoro::Task<void> stop() override;
    void applyAudioSourceChange() override;

    StreamingEngine& engine() const { return *engine_; }

private:
    void updateUIFromStreamStatus(const StreamingStatus& status);
    void refreshStatistics();

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<StreamingEngine> engine_;
    std::shared_ptr<audio::AudioEngine> audioEngine_;
    platform::Scheduler& scheduler_;
    QPointer<production::UnifiedProductionManager> productionManager_;
    platform::TimerHandle statisticsTimer_;
    platform::Subscription statusSubscription_;
};

} // namespace tessaroy::streaming
