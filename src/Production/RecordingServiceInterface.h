// What the production side needs of the application's recording service: its published state and
// the record toggle and availability commands. The recording service implements it; the production
// manager tells it whether a program is active, and the recording state mirror follows it. The
// finalisation values feed the main window's finalisation card while a stopped recording is
// being finished; the card's close button is the only writer of `showFinalizationHUD` outside the
// service. `notice` is what the window shows as a toast: every refusal and failure, and a start.
// Main thread only; owned by the application, which outlives every production that uses it.
#pragma once

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Production/RecordingContainer.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace tessaroy::production {

class UnifiedProductionManager;

struct RecordingNotice {
    bool isError = false;
    QString title;
    QString message;
};

class RecordingServiceInterface : public platform::ObservableObject {
public:
    platform::Published<bool> isRecording {this, false};
    platform::Published<double> elapsed {this, 0.0}; // seconds
    platform::Published<std::optional<QUrl>> outputURL {this, std::nullopt};
    platform::Published<std::optional<QString>> lastError {this, std::nullopt};
    platform::Published<bool> isRecordActionAvailable {this, false};

    platform::Published<bool> isFinalizing {this, false};
    platform::Published<bool> showFinalizationHUD {this, true};
    platform::Published<double> finalizeProgress {this, 0.0}; // 0 to 1
    platform::Published<QString> finalizeStatusText {this, QStringLiteral("Preparing…")};
    platform::Published<qint64> completedFileSize {this, 0}; // bytes
    platform::Published<std::optional<RecordingNotice>> notice {this, std::nullopt};

    // Stops a running recording, else starts one; ignored while a start or stop is in progress.
    virtual void startOrStop(RecordingContainer container = RecordingContainer::mov) = 0;
    virtual void updateAvailability(bool isProgramActive) = 0;
    // The production whose program is recorded; none while no window holds one. A service without a
    // recorder ignores it.
    virtual void setProductionManager(UnifiedProductionManager*) {}
};

} // namespace tessaroy::production
