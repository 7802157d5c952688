// The operator's record action: asks for the file, starts the recorder, connects the program to it and
// shows the running time; the next action disconnects the program (which goes on playing), lets the
// recorder finish the file with the finalisation card following its progress, and reports the result.
// The recording is never replaced: when it showed one media file alone and a copy of that file's
// played range loses nothing, the copy is written as a second file beside it. Every refusal and
// failure reaches the window as a toast (`notice`) and stays on the recording card with its reason
// (`failure`) until dismissed; a recording that fails while it runs (a full disk) is stopped and
// reported the same way, so the next Record starts clean. Recordings under way are noted in a
// journal, so the next start after a crash finds them and rewrites them into the ordinary form.
// Record actions that come while a start or a stop is under way are ignored.
//
// Main thread; the recorder's failures are brought to it. Owned by the application, for its whole life.
#pragma once

#include "Recording/InterruptedRecordingJournal.h"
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
    static inline const QString cancelledText
        = QStringLiteral("The recording was not started: no file was chosen.");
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
        // Where the recordings under way are noted; empty: nowhere, and nothing is found after a crash.
        QString journalPath = {};
    };

    explicit RecordingService(Dependencies dependencies);
    ~RecordingService() override;

    platform::Published<RecordingDiagnostics> diagnostics {this, {}};
    platform::Published<bool> recordingCompleted {this, false};

    void startOrStop(production::RecordingContainer container = production::RecordingContainer::mov) override;
    void updateAvailability(bool isProgramActive) override;
    // The production's side of the recording; none stops a running recording.
    void setProgramHookup(std::unique_ptr<ProgramRecordingHookup> hookup);

    // Rewrites, in the background, each recording the journal holds whose stop never came (a crash),
    // listing it in `interruptedRecordings` meanwhile; the fragmented file stays until its rewrite is whole.
    // A file the journal names that is not a fragmented movie is dropped from it untouched.
    void recoverInterruptedRecordings();

    static QString defaultFileName(const QDateTime& localTime, production::RecordingContainer container);
    // Where the copy of a media file's played range goes beside the recording at `recordingPath`:
    // "<name> (clip segment).<extension>", numbered when that name is taken.
    static QString clipSegmentPath(const QString& recordingPath);
    ProgramRecorder& recorder() { return recorder_; }
    bool isBusy() const { return startInProgress_ || stopInProgress_; }

protected:
    void productionChanged(production::UnifiedProductionManager* manager) override;

private:
    QCoro::Task<void> startRecording(production::RecordingContainer container);
    QCoro::Task<void> stopRecording();
    QCoro::Task<std::expected<void, RecordingError>> exportSegment(
        production::RecordedMediaSegment segment, QString target);
    void refuse(const QString& text);
    // Toast and card: a recording the file or its folder kept from being made or finished.
    void fail(const QString& title, const QString& text, const QString& reason);
    void startTickers();
    void stopTickers();
    void startFinalizationProgressPolling();
    void recorderFailed(RecordingError error);
    // What the stop found at the file's path, for the log.
    static void logFileCheck(const QString& path);

    platform::Scheduler& scheduler_;
    const platform::HostClock& hostClock_;
    const platform::WallClock& wallClock_;
    std::unique_ptr<RecordingFileChooser> fileChooser_;
    const QString defaultFolder_;
    production::FunnelEventSink* funnelEvents_;
    InterruptedRecordingJournal journal_;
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
