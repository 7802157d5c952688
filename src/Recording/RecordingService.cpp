/*
 * Carries a recording from the operator's start to the finished file: asks for a path, starts the
 * recorder, connects its sink to the program, and at the stop disconnects, finalizes and publishes
 * the result. startOrStop is the entry for both directions and launches startRecording or
 * stopRecording as a coroutine, with two progress flags keeping them from overlapping. A lost
 * production and a recorder failure end a running recording through that same stop. The coroutines
 * test a weak reference to alive_ after a wait, since the service may be gone by then. The journal
 * names a file from the recorder's start until finalizing ends, which lets
 * recoverInterruptedRecordings pick up what an earlier run left unfinished.
 */
#include "Recording/RecordingService.h"

#include "Recording/ConsoleValueText.h"
#include "Recording/FragmentedMovieCheck.h"
#include "Recording/FragmentedMovieRewriter.h"
#include "Recording/MediaSegmentExporter.h"
#include "Recording/ProductionRecordingHookup.h"
#include "Recording/RecordingFolderCheck.h"

#include "Platform/Log/Console.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/WorkerPool.h"

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cmath>
#include <filesystem>

namespace tessaroy::recording {

namespace {

} // namespace

RecordingService::RecordingService(Dependencies dependencies)
    : scheduler_(dependencies.scheduler)
    , hostClock_(dependencies.hostClock)
    , wallClock_(dependencies.wallClock)
    , fileChooser_(std::move(dependencies.fileChooser))
    , defaultFolder_(dependencies.defaultFolder)
    , funnelEvents_(dependencies.funnelEvents)
    , journal_(dependencies.journalPath)
{
    // The recorder may report from its writer thread, so the handler only posts; recorderFailed
    // then changes the service's state on the main thread.
    recorder_.setFailureHandler([this](RecordingError error) {
        platform::MainThread::post(this, [this, error] { recorderFailed(error); });
    });
}

RecordingService::~RecordingService()
{
    // The writer thread may still be finishing; it must not post to a service that is going.
    recorder_.setFailureHandler({});
}

// The largest unit of time comes first, so the names sort by age. data() may be read as a C string
// here only because fileExtension returns views of whole string literals.
QString RecordingService::defaultFileName(
    const QDateTime& localTime, production::RecordingContainer container)
{
    return QStringLiteral("Recording_") + localTime.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"))
        + QStringLiteral(".") + QString::fromLatin1(fileExtension(container).data());
}

// For show.mov this gives "show (clip segment).mov", and if that exists "show (clip segment
// 2).mov", then 3 and so on. Only the last suffix is split off, so show.one.mov keeps "show.one"
// as its base, and a recording without a suffix gives a clip without one.
QString RecordingService::clipSegmentPath(const QString& recordingPath)
{
    const QFileInfo recording(recordingPath);
    const QDir folder = recording.dir();
    const QString suffix
        = recording.suffix().isEmpty() ? QString() : QStringLiteral(".") + recording.suffix();
    QString path = folder.filePath(recording.completeBaseName() + QStringLiteral(" (clip segment)") + suffix);
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = folder.filePath(
            recording.completeBaseName() + QStringLiteral(" (clip segment %1)").arg(number) + suffix);
    return path;
}

void RecordingService::updateAvailability(bool isProgramActive)
{
    platform::console(QStringLiteral("🎬 RecordingService: updateAvailability called with isProgramActive: ")
        + flagText(isProgramActive));
    platform::console(QStringLiteral("🎬 RecordingService: Previous isRecordActionAvailable: ")
        + flagText(isRecordActionAvailable));
    // Only the next start reads this; a recording already running is not stopped when the program
    // becomes inactive.
    isRecordActionAvailable = isProgramActive;
    platform::console(QStringLiteral("🎬 RecordingService: New isRecordActionAvailable: ")
        + flagText(isRecordActionAvailable));
}

void RecordingService::productionChanged(production::UnifiedProductionManager* manager)
{
    // No manager becomes no hookup, which setProgramHookup takes as the loss of the production.
    setProgramHookup(manager ? std::make_unique<ProductionRecordingHookup>(*manager) : nullptr);
}

void RecordingService::setProgramHookup(std::unique_ptr<ProgramRecordingHookup> hookup)
{
    // Replaced before the stop below is launched, so stopRecording finds no hookup and neither
    // asks for a media segment nor disconnects. Exchanging one hookup for another does not end the
    // recording.
    hookup_ = std::move(hookup);
    // The production that fed the recording is gone: what was recorded is finished.
    if (!hookup_ && isRecording && !stopInProgress_)
        startOrStop();
}

// One call toggles: it stops when a recording runs and starts otherwise. The container matters
// only for a start.
void RecordingService::startOrStop(production::RecordingContainer container)
{
    platform::console(QStringLiteral("🎬 RecordingService: startOrStop() called"));
    platform::console(
        QStringLiteral("🎬 RecordingService: Current state - isRecording: ") + flagText(isRecording));
    if (isRecording) {
        if (stopInProgress_) {
            platform::console(QStringLiteral("🎬 RecordingService: Stop already in progress; ignoring tap"));
            return;
        }
        // Set before the coroutine is launched, because a QCoro task runs at once up to its first
        // wait, and a second call during that wait must find the flag.
        stopInProgress_ = true;
        platform::console(QStringLiteral("🎬 RecordingService: Stopping recording..."));
        // The lambda captures nothing and takes all it needs as parameters: a coroutine keeps its
        // parameters in its own frame, while captures would go with the temporary lambda at the
        // first wait.
        [](RecordingService* self, std::weak_ptr<bool> alive) -> QCoro::Task<void> {
            co_await self->stopRecording();
            if (!alive.expired())
                self->stopInProgress_ = false;
        }(this, alive_);
        return;
    }
    // stopRecording clears isRecording before its caller clears stopInProgress_, so a call that
    // lands between the two arrives here and must not start a new recording yet.
    if (startInProgress_ || stopInProgress_) {
        platform::console(QStringLiteral("🎬 RecordingService: Start already in progress; ignoring tap"));
        return;
    }
    startInProgress_ = true;
    platform::console(QStringLiteral("🎬 RecordingService: Starting recording..."));
    [](RecordingService* self, std::weak_ptr<bool> alive,
        production::RecordingContainer container) -> QCoro::Task<void> {
        co_await self->startRecording(container);
        if (!alive.expired())
            self->startInProgress_ = false;
    }(this, alive_, container);
}

// For a start turned down before the recorder was touched, or for want of a production. It sets
// the error and the notice but leaves `failure` as it was, unlike fail.
void RecordingService::refuse(const QString& text)
{
    platform::console(QStringLiteral("🎬 RecordingService: Cannot record: ") + text);
    lastError = text;
    notice = production::RecordingNotice {true, QStringLiteral("Cannot Record"), text};
}

// Publishes `failure` as well, with the system's reason where one was found; an empty reason is
// left out of the log line. The failure stays until startRecording clears it for the next
// recording that runs.
void RecordingService::fail(const QString& title, const QString& text, const QString& reason)
{
    platform::console(QStringLiteral("🎬 RecordingService: ") + title + QStringLiteral(": ") + text
        + (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + u')'));
    lastError = text;
    notice = production::RecordingNotice {true, title, text};
    failure = production::RecordingFailure {title, text, reason};
}

// The order is availability, hookup, save dialog, recorder, journal, sink. isRecording turns true
// only when all of it has succeeded; until then startInProgress_ is what holds off a second start.
QCoro::Task<void> RecordingService::startRecording(production::RecordingContainer container)
{
    // A local copy lives in the coroutine's frame, so it can still be asked after the service and
    // its members are destroyed.
    const std::weak_ptr<bool> alive = alive_;
    if (!isRecordActionAvailable) {
        platform::console(QStringLiteral("🎬 RecordingService: ERROR - Program output not active"));
        platform::console(QStringLiteral("🎬 RecordingService: Debug - isRecordActionAvailable: ")
            + flagText(isRecordActionAvailable));
        refuse(inactiveText);
        co_return;
    }
    // Checked before the save dialog, so the operator is not asked for a file that cannot be written.
    if (!hookup_) {
        platform::console("🎬 RecordingService: CRITICAL ERROR - No production manager available");
        platform::console(QStringLiteral("🎬 RecordingService: Start recording failed: ") + noProductionText);
        refuse(noProductionText);
        co_return;
    }
    // The last recording's figures are cleared before the dialog, so they are gone even if the
    // operator cancels. recordingCompleted and failure keep their values until the new recording
    // runs.
    isFinalizing = false;
    finalizeProgress = 0.0;
    finalizeStatusText = QStringLiteral("Preparing…");
    showFinalizationHUD = true;
    completedFileSize = 0;
    ticksWithoutPicture = 0;
    repeatedVideoFrames = 0;
    platform::console("🎬 RecordingService: ====== STARTING RECORDING PIPELINE ======");
    platform::console(QStringLiteral("🎬 RecordingService: Current state - isRecording: ")
        + flagText(isRecording) + QStringLiteral(", isRecordActionAvailable: ")
        + flagText(isRecordActionAvailable));

    QDir().mkpath(defaultFolder_);
    const QString name = defaultFileName(wallClock_.now().toLocalTime(), container);
    platform::console(QStringLiteral("🎬 RecordingService: Generated default name: ") + name);
    // The main thread goes on working while the dialog is open, so the service may be destroyed or
    // the production may change before the answer comes. That is why the hookup is tested again
    // further down.
    const std::optional<QString> path
        = co_await fileChooser_->chooseOutputPath(QDir(defaultFolder_).filePath(name), container);
    if (alive.expired())
        co_return;
    if (!path) {
        platform::console(
            QStringLiteral("🎬 RecordingService: User cancelled file selection or error: ") + cancelledText);
        platform::console(QStringLiteral("🎬 RecordingService: Start recording failed: ") + cancelledText);
        // Cancelling is the operator's choice, so it leaves a text but raises no notice and no
        // failure.
        lastError = cancelledText;
        co_return;
    }
    platform::console(QStringLiteral("🎬 RecordingService: User selected URL: ") + *path);
    outputURL = QUrl::fromLocalFile(*path);
    platform::console("🎬 RecordingService: Starting ProgramRecorder FIRST (before connecting sink)");
    // Started before the sink is connected, so the first picture the program sends finds a running
    // recorder. If the start fails there is nothing to undo: the journal has no entry and no sink
    // is connected.
    if (auto started = recorder_.start(*path, container); !started) {
        platform::console(QStringLiteral("🎬 RecordingService: FAILED to start ProgramRecorder: ")
            + errorText(started.error()));
        platform::console(
            QStringLiteral("🎬 RecordingService: Start recording failed: ") + errorText(started.error()));
        fail(QStringLiteral("Cannot Record"), errorText(started.error()),
            RecordingFolderCheck::problemWith(*path));
        co_return;
    }
    platform::console("🎬 RecordingService: ProgramRecorder started successfully");
    // From here the file can be recovered if the application ends before the stop.
    journal_.add(*path);
    if (!hookup_) {
        // The production went while the file was chosen: the recorder is stopped again, so the next
        // start is clean.
        platform::console("🎬 RecordingService: CRITICAL ERROR - No production manager available");
        platform::console(QStringLiteral("🎬 RecordingService: Start recording failed: ") + noProductionText);
        (void)co_await recorder_.stopAndFinalize();
        if (alive.expired())
            co_return;
        // Removed only after the recorder has finished, so an interruption during that wait still
        // leaves the entry behind.
        journal_.remove(*path);
        refuse(noProductionText);
        co_return;
    }
    platform::console("🎬 RecordingService: Connecting recording sink to production manager…");
    co_await hookup_->connect(tap_);
    if (alive.expired())
        co_return;
    platform::console("🎬 RecordingService: Recording sink connected successfully");
    isRecording = true;
    recordingCompleted = false;
    failure = std::nullopt;
    // Read after the connection and before the tickers start, so elapsed leaves out the time spent
    // in the dialog and connecting, and the first tick has a valid start to subtract.
    startedAt_ = hostClock_.nowNanoseconds();
    elapsed = 0.0;
    startTickers();
    notice = production::RecordingNotice {false, QStringLiteral("Recording Started"),
        QStringLiteral("Capturing to ") + QFileInfo(*path).fileName()};
    platform::console("🎬 RecordingService: ====== RECORDING PIPELINE FULLY STARTED ======");
    platform::console(QStringLiteral("🎬 RecordingService: Output file will be: ") + *path);
    // Only writes to the log and never ends the recording. The two counts tell where pictures get
    // lost: none received points to the path before the recorder, while 150 received and 0 written
    // points to the recorder itself.
    frameCheck_ = scheduler_.scheduleOnce(frameCheckDelay, [this] {
        const ProgramRecorder::Statistics statistics = recorder_.statistics();
        platform::console(QStringLiteral("🎬 RecordingService: 5s check - Frames received: %1, written: %2")
                              .arg(statistics.totalVideoFramesReceived)
                              .arg(statistics.totalVideoFramesWritten));
        if (statistics.totalVideoFramesReceived == 0)
            platform::console(
                QStringLiteral("🎬 RecordingService: WARNING - No frames received after 5 seconds!"));
        if (statistics.totalVideoFramesWritten == 0)
            platform::console(
                QStringLiteral("🎬 RecordingService: WARNING - No frames written after 5 seconds!"));
    });
}

// The sink is disconnected before the recorder is finalized, and the clip is copied only once the
// recording is finished. Each wait is followed by the test of `alive`, since the code after it
// uses members.
QCoro::Task<void> RecordingService::stopRecording()
{
    const std::weak_ptr<bool> alive = alive_;
    if (!isRecording)
        co_return;
    // Kept for the completion event, which reports the length of the recording without the time
    // finalizing takes.
    const double duration = elapsed;
    platform::console(QStringLiteral("🎬 RecordingService: ====== STOPPING RECORDING PIPELINE ======"));
    stopTickers();
    isFinalizing = true;
    finalizeProgress = 0.0;
    finalizeStatusText = QStringLiteral("Exporting…");
    startFinalizationProgressPolling();
    std::optional<production::RecordedMediaSegment> segment;
    // Without a hookup the segment stays empty, so a recording whose production has gone is
    // finished without a clip beside it.
    if (hookup_) {
        // The program goes on playing: it is still on air and on the stream.
        segment = hookup_->takeMediaSegment();
        platform::console("🎬 RecordingService: Requesting production manager to disconnect recording sink…");
        co_await hookup_->disconnect();
        if (alive.expired())
            co_return;
        platform::console("🎬 RecordingService: Production manager disconnected recording sink");
    }
    finalizeStatusText = QStringLiteral("Finalizing file…");
    // Asked for before finalizing because a failed outcome carries an error and no path, yet the
    // journal and the folder check below need the path in both cases.
    const std::optional<QString> recordingPath = recorder_.outputPath();
    ProgramRecorder::Outcome outcome = co_await recorder_.stopAndFinalize();
    if (alive.expired())
        co_return;
    // The entry goes whether finalizing succeeded or failed. It stayed until now so that an
    // application that ends while finalizing leaves the file to recoverInterruptedRecordings.
    if (recordingPath)
        journal_.remove(*recordingPath);
    // The diagnostics ticker has been stopped, so the final counts are fetched once more here.
    ticksWithoutPicture = recorder_.statistics().ticksWithoutPicture;
    repeatedVideoFrames = recorder_.statistics().repeatedVideoFrames;
    if (outcome) {
        platform::console(
            QStringLiteral("🎬 RecordingService: Recording completed - reported file: ") + outcome->path);
        logFileCheck(outcome->path);
    }
    if (outcome && segment) {
        // Beside the recording, never over it: the file's own pictures and sound, copied.
        finalizeStatusText = QStringLiteral("Exporting…");
        const QString clipPath = clipSegmentPath(outcome->path);
        // A failed copy is only logged: the recording is complete without the clip, so the
        // operator still gets a success.
        const std::expected<void, RecordingError> exported = co_await exportSegment(*segment, clipPath);
        if (alive.expired())
            co_return;
        platform::console(exported
                ? QStringLiteral("🎬 RecordingService: Media segment copied beside the recording: ") + clipPath
                : QStringLiteral(
                    "🎬 RecordingService: Media segment export failed; the recording stands alone"));
        platform::console("🎬 RecordingService: Media segment export complete (if any)");
    }
    // Cancelled before the final values are set, or a late poll could write the recorder's
    // fraction over the 1.0 below.
    finalizePolling_.cancel();
    isRecording = false;
    const QFileInfo file(outcome ? outcome->path : QString());
    // A stop that leaves no file is a failure, whatever the recorder says.
    if (!outcome || !file.exists()) {
        // A recorder that reports success without a file on disk is shown as finalizeFailed;
        // otherwise its own error is used.
        const QString text = errorText(outcome ? RecordingError::finalizeFailed : outcome.error());
        platform::console(QStringLiteral("🎬 RecordingService: Recording failed: ") + text);
        fail(QStringLiteral("Recording Failed"), text,
            RecordingFolderCheck::problemWith(recordingPath.value_or(QString())));
        isFinalizing = false;
        recordingCompleted = false;
        co_return;
    }
    outputURL = QUrl::fromLocalFile(outcome->path);
    std::error_code sizeError;
    // The overload with an error code does not throw. If it fails, completedFileSize keeps the 0
    // set at the start, and the recording still counts as completed.
    const std::uintmax_t size = std::filesystem::file_size(outcome->path.toStdString(), sizeError);
    if (sizeError)
        platform::console(QStringLiteral("🎬 RecordingService: Could not get file size: ")
            + QString::fromStdString(sizeError.message()));
    else
        completedFileSize = qint64(size);
    finalizeProgress = 1.0;
    finalizeStatusText = QStringLiteral("Completed");
    recordingCompleted = true;
    // A file that was not rewritten is still a saved recording, so the notice is not marked as an
    // error.
    if (!outcome->rewritten)
        notice = production::RecordingNotice {false, QStringLiteral("Recording Saved"),
            QStringLiteral(
                "The file could not be rewritten at the end and was kept as recorded; it plays, but "
                "some players may open it slowly.")};
    if (funnelEvents_) {
        // Rounded to the nearest whole second, so 12.5 is reported as 13 and 0.4 as 0; a negative
        // length is reported as 0.
        const qint64 seconds = std::max<qint64>(0, std::llround(duration));
        funnelEvents_->track(QStringLiteral("recording_completed"),
            {{QStringLiteral("duration_seconds"), QString::number(seconds)},
                {QStringLiteral("file_size_bytes"), QString::number(completedFileSize.get())}},
            true);
    }
}

// Writes to the log only; stopRecording makes its own test for the file. The file system calls
// that can fail take an error code, so a vanished folder or a denied permission ends in a log line
// instead of an exception in the stop.
void RecordingService::logFileCheck(const QString& path)
{
    namespace fs = std::filesystem;
    platform::console("🎬 RecordingService: Checking file existence...");
    const fs::path file = path.toStdString();
    std::error_code error;
    if (fs::exists(file, error)) {
        platform::console("🎬 RecordingService: ✅ FILE EXISTS!");
        const std::uintmax_t size = fs::file_size(file, error);
        if (error) {
            platform::console(QStringLiteral("🎬 RecordingService: ERROR getting file attributes: ")
                + QString::fromStdString(error.message()));
            return;
        }
        platform::console(QStringLiteral("🎬 RecordingService: File size: %1 bytes").arg(size));
        const QDateTime modified = QFileInfo(path).lastModified().toUTC();
        platform::console(QStringLiteral("🎬 RecordingService: Modified: ")
            + (modified.isValid() ? modified.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"))
                                  : QStringLiteral("unknown")));
        return;
    }
    platform::console("🎬 RecordingService: ❌ FILE DOES NOT EXIST!");
    const fs::path folder = file.parent_path();
    if (!fs::is_directory(folder, error)) {
        platform::console(QStringLiteral("🎬 RecordingService: Parent directory does not exist: ")
            + QString::fromStdString(folder.string()));
        return;
    }
    platform::console(QStringLiteral("🎬 RecordingService: Parent directory exists: ")
        + QString::fromStdString(folder.string()));
    QStringList entries;
    // A failed step sets `error` and ends the loop, and so does a folder that cannot be opened.
    // The names are then left out and the reason is logged instead.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        entries.push_back(u'"' + QString::fromStdString(entry->path().filename().string()) + u'"');
    if (error)
        platform::console(QStringLiteral("🎬 RecordingService: Cannot list directory contents: ")
            + QString::fromStdString(error.message()));
    else
        platform::console(QStringLiteral("🎬 RecordingService: Directory contents: [")
            + entries.join(QStringLiteral(", ")) + u']');
}

// Segment and target are taken by value because the coroutine still needs them in its frame after
// the caller's expressions are gone.
QCoro::Task<std::expected<void, RecordingError>> RecordingService::exportSegment(
    production::RecordedMediaSegment segment, QString target)
{
    // The clip takes its container from its own name, which clipSegmentPath gave the recording's
    // suffix; whatever is not mp4 is written as mov.
    const RecordingContainer container = QFileInfo(target).suffix() == QStringLiteral("mp4")
        ? RecordingContainer::mp4
        : RecordingContainer::mov;
    // A stream copy of a long segment takes a while: off the main thread. (The future is named: GCC 12
    // destroys a temporary lambda inside a co_await expression twice.)
    QFuture<std::expected<void, RecordingError>> copying
        = QtConcurrent::run(&platform::workerPool(), [segment, target, container] {
              // Works on copies and touches no member, so the copy may run on in the pool even if
              // the service is destroyed meanwhile.
              return MediaSegmentExporter::exportSegment(
                  segment.path, segment.startSeconds, segment.endSeconds, target, container);
          });
    const std::expected<void, RecordingError> copied = co_await copying;
    co_return copied;
}

// Goes through the journal and starts a rewrite for each file that is still fragmented, without
// waiting for one before taking the next. Entries with nothing to rewrite are dropped at once; the
// others stay until their rewrite has ended.
void RecordingService::recoverInterruptedRecordings()
{
    // The running recording is in the journal too, and its file is still being written, so it must
    // be left out.
    const QString current = recorder_.isRecording() ? recorder_.outputPath().value_or(QString()) : QString();
    for (const QString& path : journal_.entries()) {
        if (path == current)
            continue;
        // A file that is gone left nothing to rewrite.
        if (!QFileInfo(path).isFile()) {
            journal_.remove(path);
            continue;
        }
        // Only a recording still in its fragmented form is rewritten, whatever else the journal names.
        if (!FragmentedMovieCheck::isFragmentedMovie(path)) {
            platform::console(QStringLiteral("🎬 RecordingService: Journal names a file that is no fragmented "
                                             "recording; left as it is: ")
                + path);
            journal_.remove(path);
            continue;
        }
        platform::console(QStringLiteral("🎬 RecordingService: Interrupted recording found: ") + path);
        std::vector<production::InterruptedRecording> listed = interruptedRecordings.get();
        // An older entry for the same path is removed first, so a repeated recovery shows the file
        // once, with its newest state.
        std::erase_if(listed, [&](const auto& recording) { return recording.path == path; });
        listed.push_back({path, production::InterruptedRecording::State::rewriting});
        interruptedRecordings = std::move(listed);
        const RecordingContainer container = QFileInfo(path).suffix() == QStringLiteral("mp4")
            ? RecordingContainer::mp4
            : RecordingContainer::mov;
        // Each file gets its own coroutine with its own copy of the path, as the loop moves on
        // while the rewrite is running.
        [](RecordingService* self, std::weak_ptr<bool> alive, QString path,
            RecordingContainer container) -> QCoro::Task<void> {
            // Off the main thread: a long show takes a while to copy. (The future is named: GCC 12
            // destroys a temporary lambda inside a co_await expression twice.)
            QFuture<bool> rewriting = QtConcurrent::run(&platform::workerPool(), [path, container] {
                // The rewriter needs somewhere to put its progress; nothing reads it here, since
                // the list shows only states.
                std::atomic<double> progress = 0.0;
                return FragmentedMovieRewriter::rewrite(
                    path, container, progress, FragmentedMovieRewriter::Ending::interrupted)
                    .has_value();
            });
            const bool rewritten = co_await rewriting;
            // If the service went first, the journal entry stays, and the next recovery looks at
            // the file again.
            if (alive.expired())
                co_return;
            platform::console(
                (rewritten ? QStringLiteral("🎬 RecordingService: Interrupted recording rewritten: ")
                           : QStringLiteral("🎬 RecordingService: Interrupted recording kept as recorded: "))
                + path);
            // Removed after a failed rewrite as well: the file is then kept as recorded and not
            // tried again at the next recovery.
            self->journal_.remove(path);
            // Read afresh after the wait, because other rewrites may have changed the list
            // meanwhile; writing back the earlier copy would undo their states.
            std::vector<production::InterruptedRecording> listed = self->interruptedRecordings.get();
            for (production::InterruptedRecording& recording : listed)
                if (recording.path == path)
                    recording.state = rewritten ? production::InterruptedRecording::State::rewritten
                                                : production::InterruptedRecording::State::keptAsRecorded;
            self->interruptedRecordings = std::move(listed);
        }(this, alive_, path, container);
    }
}

// Runs on the main thread, posted by the handler set in the constructor. When a stop is already
// under way nothing more is launched, since the outcome of that stop decides what the operator
// sees.
void RecordingService::recorderFailed(RecordingError error)
{
    platform::console(
        QStringLiteral("🎬 RecordingService: Recorder failed while recording: ") + errorText(error));
    // The stop reports the failure and leaves the recorder ready for the next start.
    if (isRecording && !stopInProgress_)
        startOrStop();
}

void RecordingService::startTickers()
{
    // Computed from the start each time instead of adding up intervals, so late ticks cause no
    // drift: a start at 2,000,000,000 ns and a tick at 5,500,000,000 ns give 3.5 seconds. The
    // subtraction is done in integers, before the conversion to double could lose digits.
    elapsedTicker_ = scheduler_.scheduleRepeating(
        elapsedInterval, [this] { elapsed = double(hostClock_.nowNanoseconds() - startedAt_) / 1e9; });
    // All the figures in one tick come from a single statistics snapshot, so they belong to the
    // same moment.
    diagnosticsTicker_ = scheduler_.scheduleRepeating(diagnosticsInterval, [this] {
        const ProgramRecorder::Statistics statistics = recorder_.statistics();
        diagnostics = RecordingDiagnostics {statistics.droppedVideoFrames, statistics.droppedAudioFrames,
            statistics.averageWriteLatencyMs, statistics.estimatedBitrateBps};
        ticksWithoutPicture = statistics.ticksWithoutPicture;
        repeatedVideoFrames = statistics.repeatedVideoFrames;
    });
}

// The published values keep their last state; stopRecording relies on this only for elapsed, which
// it has already copied.
void RecordingService::stopTickers()
{
    elapsedTicker_.cancel();
    diagnosticsTicker_.cancel();
}

// Runs from the beginning of the stop until the clip, if any, has been copied. stopRecording
// cancels it on both the successful and the failed way out.
void RecordingService::startFinalizationProgressPolling()
{
    finalizePolling_ = scheduler_.scheduleRepeating(finalizePollInterval, [this] {
        const FinalizeSnapshot snapshot = recorder_.progressSnapshot();
        // The text changes only while the recorder says it is finalizing; before and after that,
        // the text stopRecording set stays in place. The fraction is taken over on every poll.
        if (snapshot.isFinalizing)
            finalizeStatusText = QStringLiteral("Finalizing…");
        finalizeProgress = snapshot.fraction;
    });
}

} // namespace tessaroy::recording
