// The decision loop of the automatic director: every 0.2 s after the previous cycle ended it
// refreshes each registered camera's track state from the subject registry, reads the audio
// states, scores the cameras and, when the switch rule and its own checks allow, executes a
// decision: handed to its delegate and, once the switcher took it, recorded in its history and
// taken as the program source. A program held past the maximum switch interval gives way to the
// best other enabled camera. A manual
// switch takes the same path. With subject tracking or audio analysis switched off in the
// settings, the subjects or the sound of the sources are not looked at. Confined to the
// director's worker; the loop sleeps on `timers`.
#pragma once

#include "Director/AudioAnalyzer.h"
#include "Director/DirectorDelegate.h"
#include "Director/ShotScorer.h"
#include "Director/SubjectRegistry.h"
#include "Platform/Log/Logger.h"
#include "Platform/Log/Signpost.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Time/Scheduler.h"

#include <QHash>

#include <memory>
#include <optional>

namespace tessaroy::director {

struct DirectorState {
    enum class Phase { idle, analyzing, deciding, executing };

    bool isEnabled = false;
    Phase state = Phase::idle;
    std::optional<QString> currentProgram {};
    std::optional<QDateTime> lastSwitchTime {};
    QHash<QString, TrackState> trackStates {};
    QHash<QString, CameraConfig> cameraConfigs {};
};

struct DirectorMetrics {
    bool isEnabled = false;
    std::int64_t totalDecisions = 0;
    std::int64_t autoSwitchCount = 0;
    std::int64_t cameraCount = 0;
    std::optional<QString> currentProgram {};
    std::optional<double> timeSinceLastSwitch {};
};

class Director {
public:
    static constexpr std::chrono::milliseconds cycleInterval {200};
    static constexpr qsizetype maxHistorySize = 50;

    Director(SubjectRegistry& registry, AudioAnalyzer& audioAnalyzer, AIEngineerSettings settings,
        platform::Scheduler& timers, const platform::WallClock& clock);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    void setDelegate(std::weak_ptr<DirectorDelegate> delegate) { delegate_ = std::move(delegate); }
    // Settings with a maximum switch interval not above the minimum are refused (false) and the
    // ones in force stay.
    bool configure(AIEngineerSettings settings);
    const ShotScorer& scorer() const { return scorer_; }
    // Replaces any configuration of the source and resets its track state.
    void registerCamera(CameraConfig config);
    void unregisterCamera(const QString& sourceID);
    // The source the switcher put on program; a source also restarts the switch timing.
    void setCurrentProgram(std::optional<QString> sourceID);
    void updateTrackState(TrackState state, const QString& sourceID);

    // Nothing when already enabled.
    void start();
    void stop();
    void pause();
    // Restarts the loop of an enabled director; a running loop is replaced, never doubled.
    void resume();
    // Executed whether or not the director runs or knows the source.
    QCoro::Task<> forceSwitch(QString sourceID);

    DirectorState currentState() const;
    QList<DirectorDecision> recentDecisions() const { return recentDecisions_; }
    DirectorMetrics metrics() const;

private:
    void startLoop();
    void cancelLoop();
    QCoro::Task<> decisionLoop(platform::CancellationToken token);
    QCoro::Task<> evaluateAndDecide();
    void updateFromRegistry();
    DirectorDecision::Reason determineReason(
        const ShotScore& best, const QHash<QString, AudioState>& audioStates, double timeSinceSwitch) const;
    QCoro::Task<> executeDecision(DirectorDecision decision);
    double timeSinceLastSwitch() const;
    // How long the program has been held: since the last switch, or since the start when none was
    // made or announced.
    double heldSeconds() const;

    SubjectRegistry& registry_;
    AudioAnalyzer& audioAnalyzer_;
    platform::Scheduler& timers_;
    const platform::WallClock& clock_;
    platform::Logger log_;
    platform::Signpost signpost_;
    AIEngineerSettings settings_;
    ShotScorer scorer_;
    std::weak_ptr<DirectorDelegate> delegate_;
    QHash<QString, CameraConfig> cameraConfigs_;
    DirectorState::Phase state_ = DirectorState::Phase::idle;
    bool isEnabled_ = false;
    QHash<QString, TrackState> trackStates_;
    std::optional<QDateTime> lastSwitchTime_;
    std::optional<QDateTime> startTime_;
    std::optional<QString> currentProgramSource_;
    std::unique_ptr<platform::CancellationSource> loop_;
    QList<DirectorDecision> recentDecisions_;
    std::int64_t totalDecisions_ = 0;
    std::int64_t autoSwitchCount_ = 0;
};

} // namespace tessaroy::director
