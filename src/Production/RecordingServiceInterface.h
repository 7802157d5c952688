// What the production side needs of the application's recording service: its published state and
// the record toggle and availability commands. The recording service implements it; the production
// manager tells it whether a program is active, and the recording state mirror follows it. The
// finalisation values feed the main window's finalisation card while a stopped recording is
// being finished; the card's close button is the only writer of `showFinalizationHUD` outside the
// service. `notice` is what the window shows as a toast: every refusal and failure, and a start;
// `failure` is what the recording card keeps of the last failure until the operator dismisses it,
// and `interruptedRecordings` the files a crash left, found at the next start.
// Main thread only; owned by the application, which outlives every production that uses it.
#pragma once

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Production/RecordingContainer.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <vector>

namespace tessaroy::production {

class UnifiedProductionManager;

struct RecordingNotice {
    bool isError = false;
    QString title;
    QString message;
};

struct RecordingFailure {
    QString title;
    QString message;
    // Why the file or its folder could not be written, as the system says it; empty when unknown.
    QString reason;

    friend bool operator==(const RecordingFailure&, const RecordingFailure&) = default;
};

// A recording a crash interrupted, left in its fragmented form; rewritten into the ordinary one.
struct InterruptedRecording {
    enum class State { rewriting, rewritten, keptAsRecorded };
    QString path;
    State state = State::rewriting;

    friend bool operator==(const InterruptedRecording&, const InterruptedRecording&) = default;
};

class RecordingServiceInterface : public platform::ObservableObject {
public:
    platform::Published<bool> isRecording {this, false};
    platform::Published<double> elapsed {this, 0.0}; // seconds
    platform::Published<std::optional<QUrl>> outputURL {this, std::nullopt};
    platform::Published<std::optional<QString>> lastError {this, std::nullopt};
    platform::Published<bool> isRecordActionAvailable {this, false};
    // A production is there to be recorded: from when its window wires it until it goes.
    platform::Published<bool> hasProduction {this, false};
    // The window's production could not be built; false again once a retry begins or one runs.
    platform::Published<bool> productionFailedToStart {this, false};

    platform::Published<bool> isFinalizing {this, false};
    platform::Published<bool> showFinalizationHUD {this, true};
    platform::Published<double> finalizeProgress {this, 0.0}; // 0 to 1
    platform::Published<QString> finalizeStatusText {this, QStringLiteral("Preparing…")};
    platform::Published<qint64> completedFileSize {this, 0}; // bytes
    platform::Published<std::optional<RecordingNotice>> notice {this, std::nullopt};
    platform::Published<std::optional<RecordingFailure>> failure {this, std::nullopt};
    // Ticks of the program the file of the current or last recording has no picture for.
    platform::Published<std::uint64_t> ticksWithoutPicture {this, 0};
    // Pictures written again for ticks that brought no new one, in the current or last recording.
    platform::Published<std::uint64_t> repeatedVideoFrames {this, 0};
    platform::Published<std::vector<InterruptedRecording>> interruptedRecordings {this, {}};

    // Stops a running recording, else starts one; ignored while a start or stop is in progress.
    virtual void startOrStop(RecordingContainer container = RecordingContainer::mov) = 0;
    virtual void updateAvailability(bool isProgramActive) = 0;
    // The production whose program is recorded; none while no window holds one. Without one no
    // program is active (the next production reports its own), and the finalisation card of its
    // last recording goes with it.
    void setProductionManager(UnifiedProductionManager* manager)
    {
        hasProduction = manager != nullptr;
        if (manager) {
            productionFailedToStart = false;
        } else {
            isRecordActionAvailable = false;
            showFinalizationHUD = false;
        }
        productionChanged(manager);
    }
    void dismissFailure() { failure = std::nullopt; }
    // Forgets the notice of an interrupted recording once its rewrite is over.
    void dismissInterruptedRecording(const QString& path)
    {
        std::vector<InterruptedRecording> kept = interruptedRecordings.get();
        std::erase_if(kept, [&](const InterruptedRecording& recording) {
            return recording.path == path && recording.state != InterruptedRecording::State::rewriting;
        });
        interruptedRecordings = std::move(kept);
    }

protected:
    // A service without a recorder ignores it.
    virtual void productionChanged(UnifiedProductionManager*) { }
};

} // namespace tessaroy::production
