/*
 * Drives the recording service through whole recordings and checks what the operator sees, what is
 * logged and what ends up in the file. A `ServiceRig` gives the service a scripted save dialog, a
 * fake production and a manual clock. A typical test marks the program available, calls
 * `startOrStop`, answers the dialog, feeds pictures through the sink the service connected, and
 * calls `startOrStop` again to stop. Start and stop run asynchronously, so a test waits for idle
 * before it looks at their results. Finished files are decoded again and compared with the
 * service's own figures.
 */
#include "Recording/RecordingService.h"
#include "Recording/RecordingFixture.h"

#include "Platform/Media/MediaFixture.h"
#include "Production/FakeFunnelEvents.h"
#include "Support/EventLoop.h"
#include "Support/SaidInOrder.h"

#include "Platform/Log/LogCapture.h"
#include "Platform/Runtime/Channel.h"
#include "Platform/Time/ManualClock.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace tessaroy;
using namespace tessaroy::recording;

namespace {

// Answers the save dialog when the test says so.
struct ScriptedChooser final : RecordingFileChooser {
    QCoro::Task<std::optional<QString>> chooseOutputPath(QString suggestedPath, RecordingContainer) override
    {
        // Noted before the coroutine suspends, so a test can wait for the number of suggestions to
        // grow and know that the dialog is open.
        suggestions.push_back(suggestedPath);
        // The coroutine holds its own share of the channel, which keeps the channel alive while it
        // waits, even if the chooser goes first.
        const auto channel = answers;
        // Two empty cases end alike: an answer of `std::nullopt`, and a receive that yields no
        // answer at all. Both count as a cancelled dialog.
        co_return (co_await channel->receive()).value_or(std::nullopt);
    }

    std::shared_ptr<platform::Channel<std::optional<QString>>> answers
        = std::make_shared<platform::Channel<std::optional<QString>>>();
    std::vector<QString> suggestions;
};

// The production's side: notes the connections and feeds the program when asked.
struct FakeHookup final : ProgramRecordingHookup {
    // The sink is kept for `feed` and switched to live mode straight away, which is where the
    // recorder's "Source mode set to LIVE" line comes from in the log test.
    QCoro::Task<void> connect(std::shared_ptr<production::RecordingSink> connected) override
    {
        ++connections;
        sink = std::move(connected);
        sink->setSourceMode(production::RecordingSourceMode::live);
        co_return;
    }
    // Lets go of the sink, so `feed` may be called only between a connect and the next disconnect.
    QCoro::Task<void> disconnect() override
    {
        ++disconnections;
        sink.reset();
        co_return;
    }
    // Hands out a copy and leaves `segment` as it is, so a test sets it once, before the stop that
    // should find it.
    std::optional<production::RecordedMediaSegment> takeMediaSegment() override { return segment; }
    // Paced by the writer, as the compositor's ticks would be, so the bounded queues drop nothing.
    void feed(int frames, const ProgramRecorder& recorder)
    {
        for (int index = 0; index < frames; ++index) {
            // Pictures lie 33'333'333 ns apart from one second on. A thirtieth of a second at 48
            // kHz is 1600 sound frames, hence the tone's start at `index * 1600`. A block holds
            // 1024 frames, which leaves 576 without sound before the next one.
            const std::int64_t at = 1'000'000'000 + std::int64_t(index) * 33'333'333;
            sink->appendAudio(test::toneBlock(at, index * 1600));
            sink->appendVideo(
                {test::programPicture(320, 180, std::uint8_t(index)), at, std::uint64_t(index) + 1});
            test::spinUntil([&] { return recorder.progressSnapshot().remainingVideo < 10; });
        }
    }

    std::shared_ptr<production::RecordingSink> sink;
    int connections = 0;
    int disconnections = 0;
    std::optional<production::RecordedMediaSegment> segment;
};

// Owns everything a service needs for one test. `chooser` and `hookup` are borrowed pointers to
// objects the service owns, so they may be used only while the service still holds them. `service`
// is declared last and therefore destroyed first, while the clock, the folder and the funnel it
// was given still exist.
struct ServiceRig {
    ServiceRig()
    {
        auto chooserOwned = std::make_unique<ScriptedChooser>();
        // The plain pointer has to be taken before the move, which leaves `chooserOwned` empty.
        chooser = chooserOwned.get();
        // One manual clock fills all three clock places, so a single `advance` moves every time
        // the service reads through them.
        service = std::make_unique<RecordingService>(RecordingService::Dependencies {clock, clock, clock,
            std::move(chooserOwned), folder.filePath(QStringLiteral("Movies")), &funnel});
        auto hookupOwned = std::make_unique<FakeHookup>();
        hookup = hookupOwned.get();
        service->setProgramHookup(std::move(hookupOwned));
    }
    // Answers the dialog with a path inside the temporary folder and returns that full path, so
    // the test can later compare it or open the file.
    QString answer(const QString& name)
    {
        const QString path = folder.filePath(name);
        chooser->answers->send(path);
        return path;
    }
    // Gives false when the service is still busy after 60 seconds. Callers assert on it, because
    // their later checks mean nothing before the action has ended.
    bool waitForIdle()
    {
        return test::spinUntil([&] { return !service->isBusy(); }, std::chrono::seconds(60));
    }

    // Starts at the same number of nanoseconds as the first picture that `FakeHookup::feed` sends.
    platform::ManualClock clock {1'000'000'000};
    QTemporaryDir folder;
    test::FakeFunnelEvents funnel;
    ScriptedChooser* chooser = nullptr;
    FakeHookup* hookup = nullptr;
    std::unique_ptr<RecordingService> service;
};

} // namespace

TEST(RecordingService, RefusesAStartWithoutAProgramWithTheCannotRecordToast)
{
    ServiceRig rig;
    // Puts a recognisable text on the card beforehand. Without it, a refused start that cleared or
    // rewrote the card could go unnoticed.
    rig.service->finalizeStatusText = QStringLiteral("Completed");
    rig.service->startOrStop();
    ASSERT_TRUE(rig.waitForIdle());
    // A fatal check, since the lines below dereference the notice.
    ASSERT_TRUE(rig.service->notice.get());
    EXPECT_TRUE(rig.service->notice.get()->isError);
    EXPECT_EQ(rig.service->notice.get()->title, QStringLiteral("Cannot Record"));
    EXPECT_EQ(rig.service->notice.get()->message, QStringLiteral("Program output is not active."));
    EXPECT_EQ(rig.service->lastError.get(), QStringLiteral("Program output is not active."));
    // Nothing else moves: no dialog, the last finalisation card stays as it was.
    EXPECT_TRUE(rig.chooser->suggestions.empty());
    EXPECT_EQ(rig.service->finalizeStatusText.get(), QStringLiteral("Completed"));
    EXPECT_FALSE(rig.service->isRecording);
}

TEST(RecordingService, SaysEachStepOfARefusedStartAndOfAChangeOfAvailability)
{
    struct Case {
        const char* what;
        bool available;
        bool withProduction;
        std::vector<QString> lines;
    };
    // The second case lacks both the program and the production but expects only the program's
    // error, which fixes the order of the two checks. The third makes the program available, so
    // the start gets as far as the missing production.
    const std::vector<Case> cases {
        {"nothing on program", false, true,
            {QStringLiteral("🎬 RecordingService: startOrStop() called"),
                QStringLiteral("🎬 RecordingService: Current state - isRecording: false"),
                QStringLiteral("🎬 RecordingService: Starting recording..."),
                QStringLiteral("🎬 RecordingService: ERROR - Program output not active"),
                QStringLiteral("🎬 RecordingService: Debug - isRecordActionAvailable: false")}},
        {"no production either: the program is checked first", false, false,
            {QStringLiteral("🎬 RecordingService: ERROR - Program output not active")}},
        {"no production", true, false,
            {QStringLiteral("🎬 RecordingService: updateAvailability called with isProgramActive: true"),
                QStringLiteral("🎬 RecordingService: Previous isRecordActionAvailable: false"),
                QStringLiteral("🎬 RecordingService: New isRecordActionAvailable: true"),
                QStringLiteral("🎬 RecordingService: CRITICAL ERROR - No production manager available")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture is made before the rig, so it also hears what the service says while it is
        // being set up, and it outlives the service.
        platform::LogCapture capture;
        ServiceRig rig;
        // Taking the hookup away is how a missing production is played here.
        if (!c.withProduction)
            rig.service->setProgramHookup(nullptr);
        // This call is itself under test: the third case expects its lines, with availability
        // going from false to true.
        if (c.available)
            rig.service->updateAvailability(true);
        rig.service->startOrStop();
        ASSERT_TRUE(rig.waitForIdle());
        // Only the presence of each line is checked here, not its order.
        for (const QString& line : c.lines)
            EXPECT_TRUE(capture.contains(line)) << line.toStdString();
        EXPECT_TRUE(rig.chooser->suggestions.empty());
    }
}

TEST(RecordingService, SaysEachStepOfAStartAStopAndAFailureInOrder)
{
    // `run` plays one scenario on a fresh rig. Its lines are given as beginnings because many go
    // on with a path, a size or a generated name that differs from run to run.
    struct Case {
        const char* what;
        std::function<void(ServiceRig&)> run;
        // The beginnings of the lines, in the order they are said.
        std::vector<QString> lines;
    };
    // Starts a recording and answers the dialog; an empty `answer` cancels it. The lambda must
    // return nothing, because `ASSERT_TRUE` leaves the function it stands in with a plain return.
    const auto start = [](ServiceRig& rig, std::optional<QString> answer) {
        rig.service->updateAvailability(true);
        rig.service->startOrStop();
        rig.chooser->answers->send(std::move(answer));
        ASSERT_TRUE(rig.waitForIdle());
    };
    // The same call that starts a recording stops it when one is running, so this helper belongs
    // after a `start` that succeeded.
    const auto stop = [](ServiceRig& rig) {
        rig.service->startOrStop();
        ASSERT_TRUE(rig.waitForIdle());
    };
    // The scenarios capture `start` and `stop` by reference, so both are declared before the table
    // and stay in scope for the whole loop.
    const std::vector<Case> cases {
        {"a recording from its start to the finished file",
            [&](ServiceRig& rig) {
                start(rig, rig.folder.filePath(QStringLiteral("take.mov")));
                // The first picture is stamped 1'000'000'000 ns, which is the 1.0s in the expected
                // session and first frame lines.
                rig.hookup->feed(10, rig.service->recorder());
                // The writer's lines of the first picture come before the stop's.
                ASSERT_TRUE(test::spinUntil(
                    [&] { return rig.service->recorder().statistics().totalVideoFramesWritten == 10; }));
                stop(rig);
            },
            {QStringLiteral("🎬 RecordingService: ====== STARTING RECORDING PIPELINE ======"),
                QStringLiteral(
                    "🎬 RecordingService: Current state - isRecording: false, isRecordActionAvailable: true"),
                QStringLiteral("🎬 RecordingService: Generated default name: Recording_"),
                QStringLiteral("🎬 RecordingService: User selected URL: "),
                QStringLiteral("🎬 RecordingService: Starting ProgramRecorder FIRST (before connecting sink)"),
                QStringLiteral("🎬 ProgramRecorder: Full teardown (begin start())"),
                QStringLiteral("🎬 ProgramRecorder: Preparing output URL: "),
                QStringLiteral("🎬 ProgramRecorder: STARTING RECORDING SESSION"),
                QStringLiteral("🎬 ProgramRecorder: Output path: "),
                QStringLiteral("🎬 ProgramRecorder: Container: mov"),
                QStringLiteral("🎬 ProgramRecorder: Requested Video cfg: 1920x1080 @30.0fps reorder=false"),
                QStringLiteral("🎬 ProgramRecorder: Requested Audio cfg: 48000.0Hz 2ch"),
                QStringLiteral("🎬 ProgramRecorder: Recording session initialized, waiting for first VIDEO "
                               "frame for timebase…"),
                QStringLiteral("🎬 RecordingService: ProgramRecorder started successfully"),
                QStringLiteral("🎬 RecordingService: Connecting recording sink to production manager…"),
                QStringLiteral("🎬 ProgramRecorder: Source mode set to LIVE"),
                QStringLiteral("🎬 RecordingService: Recording sink connected successfully"),
                QStringLiteral("🎬 RecordingService: ====== RECORDING PIPELINE FULLY STARTED ======"),
                QStringLiteral("🎬 RecordingService: Output file will be: "),
                QStringLiteral("🎬 ProgramRecorder: Video queue depth = 1"),
                QStringLiteral("🎬 ProgramRecorder: Creating MovieWriter at "),
                QStringLiteral("🎬 ProgramRecorder: startWriting OK (status=1) expectsRealTime(video)=true "
                               "expectsRealTime(audio)=true"),
                QStringLiteral("🎬 ProgramRecorder: startSession at VIDEO PTS = 1.0s (value=1000000000, "
                               "timescale=1000000000)"),
                QStringLiteral("🎬 ProgramRecorder: First video frame appended at 1.0s"),
                QStringLiteral("🎬 RecordingService: ====== STOPPING RECORDING PIPELINE ======"),
                QStringLiteral(
                    "🎬 RecordingService: Requesting production manager to disconnect recording sink…"),
                QStringLiteral("🎬 RecordingService: Production manager disconnected recording sink"),
                QStringLiteral("🎬 ProgramRecorder: STOPPING RECORDING SESSION"),
                QStringLiteral(
                    "🎬 ProgramRecorder: Current state - isRecording: true, hasReceivedFrames: true"),
                QStringLiteral("🎬 ProgramRecorder: Frame counts - Video: "),
                QStringLiteral("🎬 ProgramRecorder: Initial pending for finalize - video:"),
                QStringLiteral("🎬 ProgramRecorder: Video drain task ended"),
                QStringLiteral("🎬 ProgramRecorder: Queues empty before finish"),
                QStringLiteral("🎬 ProgramRecorder: Flush before finish completed (ok=true). Remaining - "
                               "video:0 audio:0"),
                QStringLiteral("🎬 ProgramRecorder: finishWriting() completed with status: 2, error: nil"),
                QStringLiteral("🎬 ProgramRecorder: Full teardown (post-finishWriting)"),
                QStringLiteral("🎬 RecordingService: Recording completed - reported file: "),
                QStringLiteral("🎬 RecordingService: Checking file existence..."),
                QStringLiteral("🎬 RecordingService: ✅ FILE EXISTS!"),
                QStringLiteral("🎬 RecordingService: File size: "),
                QStringLiteral("🎬 RecordingService: Modified: 20")}},
        {"the save dialog cancelled", [&](ServiceRig& rig) { start(rig, std::nullopt); },
            {QStringLiteral("🎬 RecordingService: User cancelled file selection or error: ")
                    + RecordingService::cancelledText,
                QStringLiteral("🎬 RecordingService: Start recording failed: ")
                    + RecordingService::cancelledText}},
        {"a recorder that cannot make the file's folder",
            [&](ServiceRig& rig) {
                // Opening for writing creates a plain file called `blocker`. The path asked for
                // next needs a folder of that name, which cannot be made while the file stands
                // there.
                QFile blocker(rig.folder.filePath(QStringLiteral("blocker")));
                ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
                start(rig, rig.folder.filePath(QStringLiteral("blocker/take.mov")));
            },
            {QStringLiteral("🎬 RecordingService: Starting ProgramRecorder FIRST (before connecting sink)"),
                QStringLiteral("🎬 ProgramRecorder: Preparing output URL: "),
                QStringLiteral("🎬 RecordingService: FAILED to start ProgramRecorder: The folder for the "
                               "recording could not be created."),
                QStringLiteral(
                    "🎬 RecordingService: Start recording failed: The folder for the recording could "
                    "not be created.")}},
        {"a stop before any picture came",
            [&](ServiceRig& rig) {
                // Nothing is fed between start and stop, neither picture nor sound. That is why
                // both counts and both pending figures are expected to be zero, and why no writer
                // exists to finalise.
                start(rig, rig.folder.filePath(QStringLiteral("empty.mov")));
                stop(rig);
            },
            {QStringLiteral("🎬 ProgramRecorder: STOPPING RECORDING SESSION"),
                QStringLiteral(
                    "🎬 ProgramRecorder: Current state - isRecording: true, hasReceivedFrames: false"),
                QStringLiteral("🎬 ProgramRecorder: Frame counts - Video: 0, Audio: 0"),
                QStringLiteral("🎬 ProgramRecorder: Initial pending for finalize - video:0 audio:0"),
                QStringLiteral("🎬 ProgramRecorder: No writer created, no file to finalize"),
                QStringLiteral("🎬 ProgramRecorder: Full teardown (stopAndFinalize() with no writer)"),
                QStringLiteral(
                    "🎬 RecordingService: Recording failed: No program picture reached the recorder, "
                    "so no file was written.")}},
    };
    // Each scenario gets its own capture and rig, so lines of one run cannot satisfy the
    // expectations of the next.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        platform::LogCapture capture;
        ServiceRig rig;
        each.run(rig);
        EXPECT_TRUE(test::saidInOrder(capture, each.lines));
    }
}

TEST(RecordingService, RecordsFromStartToCompletedWithOverlappingActionsIgnored)
{
    ServiceRig rig;
    rig.service->updateAvailability(true);
    rig.service->startOrStop();
    // A second action while the dialog is open is ignored.
    rig.service->startOrStop();
    // The service gets its turn while this spins. Two calls to `startOrStop` have been made by
    // now, and just one suggestion may come of them.
    ASSERT_TRUE(test::spinUntil([&] { return rig.chooser->suggestions.size() == 1; }));
    const QString suggested = rig.chooser->suggestions.front();
    // The date in the name follows the manual clock and not the day on which the test runs.
    EXPECT_TRUE(QFileInfo(suggested).fileName().startsWith(QStringLiteral("Recording_2001-01-01_")));
    EXPECT_TRUE(suggested.endsWith(QStringLiteral(".mov")));
    // The rig only names the `Movies` folder and does not create it, yet the suggested folder has
    // to exist by the time the dialog is asked.
    EXPECT_TRUE(QFileInfo(QFileInfo(suggested).absolutePath()).isDir());
    const QString path = rig.answer(QStringLiteral("show.mov"));
    ASSERT_TRUE(rig.waitForIdle());
    // Fatal because `feed` uses the sink, which is there only after a start that went through.
    ASSERT_TRUE(rig.service->isRecording);
    EXPECT_EQ(rig.hookup->connections, 1);
    EXPECT_EQ(rig.service->notice.get()->title, QStringLiteral("Recording Started"));
    EXPECT_EQ(rig.service->notice.get()->message, QStringLiteral("Capturing to show.mov"));

    // The running time follows the host clock.
    rig.clock.advance(std::chrono::milliseconds(2500));
    // The clock moves only when the test advances it, so 2500 ms gives 2.5 exactly, however long
    // the test itself takes.
    EXPECT_DOUBLE_EQ(rig.service->elapsed.get(), 2.5);
    // These stamps come from `feed` and not from the clock: 45 pictures cover one and a half
    // seconds of film, while the recording's running time stays at 2.5.
    rig.hookup->feed(45, rig.service->recorder());

    rig.service->startOrStop();
    // Checked before the event loop has run again, so the flag must already be set when
    // `startOrStop` returns.
    EXPECT_TRUE(rig.service->isFinalizing);
    // A press during the stop must neither stop twice nor start anew. The single disconnection and
    // the ended recording below show that it did neither.
    rig.service->startOrStop();
    ASSERT_TRUE(rig.waitForIdle());
    EXPECT_EQ(rig.hookup->disconnections, 1);
    EXPECT_FALSE(rig.service->isRecording);
    // Still true after the stop has ended: the flag keeps the card up and does not mean that work
    // is going on. `recordingCompleted` tells the two apart.
    EXPECT_TRUE(rig.service->isFinalizing);
    EXPECT_TRUE(rig.service->recordingCompleted);
    EXPECT_EQ(rig.service->finalizeProgress.get(), 1.0);
    EXPECT_EQ(rig.service->finalizeStatusText.get(), QStringLiteral("Completed"));
    EXPECT_EQ(rig.service->outputURL.get()->toLocalFile(), path);
    // The service's figure must equal the size on disk, so it has to be taken after the file was
    // finished.
    EXPECT_EQ(rig.service->completedFileSize.get(), QFileInfo(path).size());
    EXPECT_GT(rig.service->completedFileSize.get(), 0);
    EXPECT_EQ(test::readMovie(path).videoFrames, 45);
    // The polling ended with the stop: the card keeps its final values.
    rig.clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(rig.service->finalizeProgress.get(), 1.0);
    // One event for the whole recording, although `startOrStop` was called four times.
    ASSERT_EQ(rig.funnel.names(), QStringList {QStringLiteral("recording_completed")});
    // The clock moved 2.5 seconds during the recording, and the event gives that rounded up to 3.
    // The pictures' 1.5 seconds would have given 2, and counting the second added after the stop
    // would have given 4.
    EXPECT_EQ(
        rig.funnel.events.front().second.value(QStringLiteral("duration_seconds")), QStringLiteral("3"));

    // The production goes: the card of its recording goes too, and nothing is offered to record.
    rig.service->setProductionManager(nullptr);
    EXPECT_FALSE(rig.service->showFinalizationHUD);
    EXPECT_FALSE(rig.service->hasProduction);
    EXPECT_FALSE(rig.service->isRecordActionAvailable);
}

TEST(RecordingService, EveryFailureReachesTheOperatorAndTheNextStartIsClean)
{
    // One rig serves the whole test on purpose: each start follows a failure, so anything left
    // over from that failure would show in the next step.
    ServiceRig rig;
    rig.service->updateAvailability(true);

    // The dialog cancelled: no toast, nothing recording.
    rig.service->startOrStop();
    ASSERT_TRUE(test::spinUntil([&] { return rig.chooser->suggestions.size() == 1; }));
    rig.chooser->answers->send(std::nullopt);
    ASSERT_TRUE(rig.waitForIdle());
    EXPECT_FALSE(rig.service->isRecording);
    // A cancelled dialog leaves its text in `lastError` but raises no notice.
    EXPECT_EQ(rig.service->lastError.get(), RecordingService::cancelledText);
    EXPECT_FALSE(rig.service->notice.get());

    // A recording that gets no picture is a failure, not a file.
    rig.service->startOrStop();
    rig.answer(QStringLiteral("empty.mov"));
    ASSERT_TRUE(rig.waitForIdle());
    // The start itself succeeds without pictures; the failure comes only with the stop.
    ASSERT_TRUE(rig.service->isRecording);
    rig.service->startOrStop();
    ASSERT_TRUE(rig.waitForIdle());
    EXPECT_EQ(rig.service->notice.get()->title, QStringLiteral("Recording Failed"));
    EXPECT_EQ(rig.service->notice.get()->message.toStdString(),
        recordingErrorText(RecordingError::noFramesReceived));
    // The failure is held apart from the notice, so both are checked.
    ASSERT_TRUE(rig.service->failure.get());
    EXPECT_EQ(rig.service->failure.get()->title, QStringLiteral("Recording Failed"));
    EXPECT_FALSE(rig.service->isFinalizing);
    EXPECT_FALSE(rig.service->recordingCompleted);
    // Neither the cancelled start nor the recording without pictures may be reported as completed.
    EXPECT_TRUE(rig.funnel.events.empty());

    // A start the recorder refuses: a file stands where its folder would be.
    QFile blocker(rig.folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    rig.service->startOrStop();
    rig.answer(QStringLiteral("blocker/inside.mov"));
    ASSERT_TRUE(rig.waitForIdle());
    EXPECT_EQ(rig.service->notice.get()->title, QStringLiteral("Cannot Record"));
    EXPECT_FALSE(rig.service->isRecording);
    // The card keeps the failure with the folder's reason after the toast has gone, until dismissed.
    rig.service->notice = std::nullopt;
    ASSERT_TRUE(rig.service->failure.get());
    EXPECT_EQ(rig.service->failure.get()->title, QStringLiteral("Cannot Record"));
    EXPECT_EQ(rig.service->failure.get()->message.toStdString(),
        recordingErrorText(RecordingError::cannotCreateFolder));
    // The reason names the folder that could not be made, not the file asked for inside it,
    // followed by the error text.
    EXPECT_EQ(rig.service->failure.get()->reason,
        rig.folder.filePath(QStringLiteral("blocker")) + QStringLiteral(": Not a directory"));
    rig.service->dismissFailure();
    EXPECT_FALSE(rig.service->failure.get());

    // A production that goes while the file is chosen: the recorder is stopped again at once.
    const std::size_t asked = rig.chooser->suggestions.size() + 1;
    rig.service->startOrStop();
    // The dialog has to be open before the hookup is taken away. Taken away earlier, the start
    // would be refused before any file was asked for, which is the case tested last.
    ASSERT_TRUE(test::spinUntil([&] { return rig.chooser->suggestions.size() == asked; }));
    rig.service->setProgramHookup(nullptr);
    rig.answer(QStringLiteral("orphan.mov"));
    ASSERT_TRUE(rig.waitForIdle());
    EXPECT_EQ(rig.service->notice.get()->message, QStringLiteral("No production manager available"));
    // The recorder is started before the sink is connected, so when the connection proves
    // impossible a running recorder has to be stopped again.
    EXPECT_FALSE(rig.service->recorder().isRecording());

    // Without a production no file is asked for.
    rig.service->notice = std::nullopt;
    rig.service->startOrStop();
    ASSERT_TRUE(rig.waitForIdle());
    EXPECT_EQ(rig.service->notice.get()->message, QStringLiteral("No production manager available"));
    // Still four: the start was refused without another dialog.
    EXPECT_EQ(rig.chooser->suggestions.size(), asked);
}

TEST(RecordingService, ARecordingOfOneMediaFileAloneStaysAndItsClipIsCopiedBesideIt)
{
    // The clip is 160 pixels wide and the fed program 320, so the width tells which of the two a
    // file was made from.
    const QString source = test::MediaFixture::colourSequence(
        {QStringLiteral("red"), QStringLiteral("blue")}, QStringLiteral("1"), QStringLiteral("160x90"));
    ASSERT_FALSE(source.isEmpty());
    struct Case {
        const char* name;
        double startSeconds;
        double endSeconds;
        bool copied;
    };
    // A range from 0.5 to 1.5 is one piece of the clip and can be copied. When the end lies before
    // the start, as from 1.5 to 0.5, playback went round and there is no single piece to cut, so
    // no copy is expected.
    for (const Case& each : {Case {"played range", 0.5, 1.5, true}, Case {"looped back", 1.5, 0.5, false}}) {
        SCOPED_TRACE(each.name);
        ServiceRig rig;
        rig.service->updateAvailability(true);
        rig.service->startOrStop();
        const QString path = rig.answer(QStringLiteral("media.mov"));
        ASSERT_TRUE(rig.waitForIdle());
        rig.hookup->feed(10, rig.service->recorder());
        // Set while the recording runs, because the hookup hands out whatever `segment` holds when
        // the service asks for it.
        rig.hookup->segment = production::RecordedMediaSegment {source, each.startSeconds, each.endSeconds};
        rig.service->startOrStop();
        ASSERT_TRUE(rig.waitForIdle());
        EXPECT_EQ(rig.service->finalizeStatusText.get(), QStringLiteral("Completed"));
        // The recording is the program as it was recorded, whatever happens to the copy.
        const test::MovieFacts movie = test::readMovie(path);
        EXPECT_EQ(movie.width, 320);
        EXPECT_EQ(movie.videoFrames, 10);
        EXPECT_EQ(movie.audioCodec, "aac");
        EXPECT_EQ(rig.service->outputURL.get()->toLocalFile(), path);
        EXPECT_EQ(rig.service->completedFileSize.get(), QFileInfo(path).size());
        const QString clip = rig.folder.filePath(QStringLiteral("media (clip segment).mov"));
        // The copy's name is the recording's with an addition before the extension, in the same
        // folder. The check is fatal because the copy is opened next.
        ASSERT_EQ(QFileInfo::exists(clip), each.copied);
        if (each.copied) {
            const test::MovieFacts copy = test::readMovie(clip);
            EXPECT_EQ(copy.width, 160);
            // The range from 0.5 to 1.5 lasts one second; the copy may differ from that by a
            // tenth.
            EXPECT_NEAR(copy.videoDuration, 1.0, 0.1);
        }
    }
}

TEST(RecordingService, AClipCopyNeverTakesTheNameOfAFileThatIsThere)
{
    QTemporaryDir folder;
    // Only the name matters here: no recording of that name is ever written.
    const QString recording = folder.filePath(QStringLiteral("show.mp4"));
    EXPECT_EQ(RecordingService::clipSegmentPath(recording),
        folder.filePath(QStringLiteral("show (clip segment).mp4")));
    // Empty files are enough to take the names. With the plain name and number 2 gone, the search
    // must move on to 3, and the extension stays `.mp4` throughout.
    for (const QString& taken :
        {QStringLiteral("show (clip segment).mp4"), QStringLiteral("show (clip segment 2).mp4")}) {
        QFile file(folder.filePath(taken));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(RecordingService::clipSegmentPath(recording),
        folder.filePath(QStringLiteral("show (clip segment 3).mp4")));
}

TEST(RecordingService, TheCardCountsThePicturesTheFileLacksApartFromTheOnesItRepeats)
{
    // Cut to 16'666'666, two thirds of a nanosecond short. The stamps add `index * 2 / 3` to make
    // up for it: tick 3 lies at 49'999'998 + 2, exactly 50'000'000 after the first. Otherwise the
    // stamps would drift from a true sixtieth.
    constexpr std::int64_t tick = 1'000'000'000 / 60;
    // What happens to a tick: a new picture, nothing at all, or the previous picture sent again
    // and marked as late.
    enum class Offer { picture, lost, lateRepeat };
    enum class Pace {
        withTheWriter,
        // 720p, a picture a millisecond: more than the writer takes. The last one waits for it.
        aheadOfTheWriter,
        // 720p as fast as they can be handed on, and the stop at once: the last ticks never reach the
        // file, whose duration ends before them, so only the card knows of them.
        burstThenStop,
    };
    // `dropped` and `repeated` are set only where the test fixes the outcome. Where the writer is
    // outrun they depend on the machine's speed and stay empty, and just the sums are checked.
    struct Case {
        const char* name;
        int ticks;
        std::function<Offer(int)> offer;
        Pace pace;
        std::optional<std::int64_t> dropped;
        std::optional<std::int64_t> repeated;
    };
    const auto everyTick = [](int) { return Offer::picture; };
    // In the second case ticks 50 to 229 are missing, 180 of them or three seconds. A gap that
    // long is not filled with repeats, so all 180 are expected as dropped and none as repeated.
    const Case cases[] = {
        {"short runs of ticks lost on the way, late pictures repeated", 180,
            [](int index) {
                // In each round of 20, ticks 5, 6 and 7 are lost and tick 12 is a late repeat. The
                // 180 ticks make nine rounds, so 27 lost and 9 late ones give the 36 repeats
                // expected, with nothing dropped: short gaps are filled by repeating.
                return index % 20 >= 5 && index % 20 < 8 ? Offer::lost
                    : index % 20 == 12                   ? Offer::lateRepeat
                                                         : Offer::picture;
            },
            Pace::withTheWriter, 0, 36},
        {"three seconds of ticks lost", 240,
            [](int index) { return index >= 50 && index < 230 ? Offer::lost : Offer::picture; },
            Pace::withTheWriter, 180, 0},
        {"offered faster than written", 240, everyTick, Pace::aheadOfTheWriter, std::nullopt, std::nullopt},
        {"stopped while the writer is behind", 600, everyTick, Pace::burstThenStop, std::nullopt,
            std::nullopt},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ServiceRig rig;
        rig.service->updateAvailability(true);
        rig.service->startOrStop();
        const QString path = rig.answer(QStringLiteral("ticks.mov"));
        ASSERT_TRUE(rig.waitForIdle());
        // The larger pictures give the writer more work in the cases meant to outrun it.
        const QSize size = each.pace == Pace::withTheWriter ? QSize(320, 180) : QSize(1280, 720);
        // Eight pictures are made beforehand and used in turn, so that drawing them does not slow
        // down the offering. The shades go up to 210 and fit a byte.
        std::vector<platform::SharedTexture> pictures;
        for (int shade = 0; shade < 8; ++shade)
            pictures.push_back(test::programPicture(size.width(), size.height(), std::uint8_t(shade * 30)));
        const ProgramRecorder& recorder = rig.service->recorder();
        platform::SharedTexture last;
        for (int index = 0; index < each.ticks; ++index) {
            const Offer offer = each.offer(index);
            // Nothing is sent for a lost tick. The recorder can tell only from the jump in number
            // and stamp on the next picture.
            if (offer == Offer::lost)
                continue;
            // A late repeat keeps `last` and sends it again. Tick 0 is a picture in every case, so
            // `last` is set before it is first needed.
            if (offer == Offer::picture)
                last = pictures[std::size_t(index) % pictures.size()];
            // With the queue empty the final picture finds room, so the file reaches to the last
            // tick. The comparison with the file's duration further down relies on that.
            if (each.pace == Pace::aheadOfTheWriter && index == each.ticks - 1)
                test::spinUntil([&] { return recorder.progressSnapshot().remainingVideo == 0; });
            // Stamped with the tick's due time, exact to the nanosecond.
            rig.hookup->sink->appendVideo({last, 1'000'000'000 + index * tick + index * 2 / 3,
                std::uint64_t(index), offer == Offer::lateRepeat, tick});
            // The burst takes neither branch: its pictures go out without a pause, and the stop
            // follows while the queue may still be full.
            if (each.pace == Pace::withTheWriter)
                test::spinUntil([&] { return recorder.progressSnapshot().remainingVideo < 10; });
            else if (each.pace == Pace::aheadOfTheWriter)
                test::spinFor(std::chrono::milliseconds(1));
        }
        rig.service->startOrStop();
        ASSERT_TRUE(rig.waitForIdle());
        ASSERT_TRUE(rig.service->recordingCompleted);

        const std::int64_t dropped = std::int64_t(rig.service->ticksWithoutPicture.get());
        const std::int64_t repeated = std::int64_t(rig.service->repeatedVideoFrames.get());
        const test::MovieFacts movie = test::readMovie(path);
        // The count below multiplies duration by rate, so it gives ticks only if the file really
        // runs at 60 pictures a second.
        ASSERT_NEAR(movie.videoRate, 60.0, 0.01);
        // Every tick offered is in the file, as a picture or a repeat, or counted as dropped.
        EXPECT_EQ(movie.videoFrames + dropped, each.ticks);
        // Repeats are pictures in the file too and are already part of `videoFrames`: the first
        // case has 180 pictures, 36 of them repeats.
        EXPECT_LE(repeated, movie.videoFrames);
        if (each.pace != Pace::burstThenStop) {
            // The file's own count: what its duration at its rate holds beyond its pictures.
            const std::int64_t lacking
                = std::llround(movie.videoDuration * movie.videoRate) - movie.videoFrames;
            // For the three lost seconds the file lasts about 4 seconds, room for 240 pictures,
            // and holds 60, so 180 are lacking. The two figures may differ by one in a hundred
            // ticks, 2.4 for 240.
            EXPECT_NEAR(double(dropped), double(lacking), 0.01 * each.ticks);
        }
        if (each.dropped) {
            EXPECT_EQ(dropped, *each.dropped);
        }
        if (each.repeated) {
            EXPECT_EQ(repeated, *each.repeated);
        }
    }
}
