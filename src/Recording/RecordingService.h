// The operator's record action: asks for the file, starts the recorder, connects the program to it and
// shows the running time; the next action disconnects the program, lets the recorder finish the file
// with the finalisation card following its progress, and reports the result. A recording that showed
// one media file alone (no switch, layer or effect) is replaced by a stream copy of the range it played. Every refusal and failure
// reaches the window as a toast (`notice`), and a recording that fails while it runs (a full disk) is
// stopped and reported the same way, so the next Record starts clean. Record actions that come while a
// start or a stop is under way are ignored.
//
// Main thread; the recorder's failures are brought to it. Owned by the application, for its whole life.
#pragma once

#include "Recording/ProgramFrameTap.h"
#include "Recording/ProgramRecorder.h"
#include "Recording/ProgramRecordingHookup.h"
#include "Recording/RecordingDiagnostics.h"
#include "Recording/RecordingFileChooser.h"

#include "Production/FunnelEventSink.h"
#include "Production/RecordingServiceInterface.h"

#include "Platform/Time/HostClock.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"
#include "Platform/Time/WallClock.h"

#include <QDateTime>
#include <QObject>

#include <memory>
#include <optional>

namespace tessaroy::recording {

class RecordingService final : public QObject, public production::RecordingServiceInterface {
    Q_OBJECT
public:
    static inline const QString inactiveText = QStringLiteral("Program output is not active.");
    static inline const QString noProductionText = QStringLiteral("No production manager available");
    static inline const QString cancelledText = QStringLiteral("The recording was not started: no file was chosen.");
    static constexpr std::chrono::milliseconds elapsedInterval {250};
    static constexpr std::chrono::seconds diagnosticsInterval {1};
    static constexpr std::chrono::seconds frameCheckDelay {5};
    static constexpr std::chrono::milliseconds finalizePollInterval {100};

    struct Dependencies {
        platform::Scheduler& scheduler;
        const platform::HostClock& hostClock;
        const platform::WallClock& wallClock;
        std::unique_ptr<RecordingFileChooser> fileChooser;
        // Proposed for the file; created when missing.
        QString defaultFolder;
        // Told "recording_completed"; none: nothing is sent.
        production::FunnelEventSink* funnelEvents = nullptr;
    };

    explicit RecordingService(Dependencies dependencies);
    ~RecordingService() override;

    platform::Published<RecordingDiagnostics> diagnostics {this, {}};
    platform::Published<bool> recordingCompleted {this, false};

    void startOrStop(production::RecordingContainer container = production::RecordingContainer::mov) override;
    void updateAvailability(bool isProgramActive) override;
    void setProductionManager(production::UnifiedProductionManager* manager) override;
    // The production's side of the recording; none stops a running recording.
    void setProgramHookup(std::unique_ptr<ProgramRecordingHookup> hookup);

    static QString defaultFileName(const QDateTime& localTime, production::RecordingContainer container);
    ProgramRecorder& recorder() { return recorder_; }
    bool isBusy() const { return startInProgress_ || stopInProgress_; }

private:
    QCoro::Task<void> startRecording(production::RecordingContainer container);
    QCoro::Task<void> stopRecording();
    QCoro::Task<std::expected<void, RecordingError>> exportSegment(
        production::RecordedMediaSegment segment, QString target);
    void refuse(const QString& text);
    void startTickers();
    void stopTickers();
    void startFinalizationProgressPolling();
    void recorderFailed(RecordingError error);
    static void log(const QString& message);

    platform::Scheduler& scheduler_;
    const platform::HostClock& hostClock_;
    const platform::WallClock& wallClock_;
    std::unique_ptr<RecordingFileChooser> fileChooser_;
    const QString defaultFolder_;
    production::FunnelEventSink* funnelEvents_;
    ProgramRecorder recorder_;
    const std::shared_ptr<ProgramFrameTap> tap_ = std::make_shared<ProgramFrameTap>(recorder_);
    std::unique_ptr<ProgramRecordingHookup> hookup_;
    bool startInProgress_ = false;
    bool stopInProgress_ = false;
    std::int64_t startedAt_ = 0;
    platform::TimerHandle elapsedTicker_;
    platform::TimerHandle diagnosticsTicker_;
    platform::TimerHandle frameCheck_;
    platform::TimerHandle finalizePolling_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tessaroy::recording
