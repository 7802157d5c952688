// Mirrors one recording service's state into published properties of its own, each one main-queue
// turn behind the service, and forwards the record toggle and the availability update to it. Holds
// no recording logic. Main thread only; owned by whoever made it, and holds the service it mirrors
// (which must outlive it).
#pragma once

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Production/RecordingServiceInterface.h"

#include <QObject>

namespace tessaroy::production {

class RecordingManager final : public QObject, public platform::ObservableObject {
    Q_OBJECT
public:
    explicit RecordingManager(RecordingServiceInterface& service);

    platform::Published<bool> isRecording {this, false};
    platform::Published<double> elapsed {this, 0.0};
    platform::Published<std::optional<QUrl>> outputURL {this, std::nullopt};
    platform::Published<std::optional<QString>> lastError {this, std::nullopt};
    platform::Published<bool> isRecordActionAvailable {this, false};

    // Both toggle: the service stops a running recording and otherwise starts one.
    void startRecording();
    void stopRecording();
    void updateAvailability(bool isProgramActive);

private:
    template<class T>
    void mirror(platform::Published<T>& source, platform::Published<T>& target);

    RecordingServiceInterface& service_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::production
