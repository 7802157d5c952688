// The recording card of the output controls: what the operator must not miss about recordings. While
// a recording runs and pictures were dropped, how many; after a failure, its title, the sentence and
// the reason (the folder's, as the system gives it) until "Dismiss"; and each recording a crash
// interrupted, found at the start, with its rewrite's state, "Show in Folder" and, once the rewrite
// is over, "Dismiss". Hidden while there is nothing to say.
// Owned by the output controls; main thread only; the service must outlive it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Production/RecordingServiceInterface.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tessaroy::views {

class RecordingStatusCard : public QWidget {
    Q_OBJECT
public:
    explicit RecordingStatusCard(production::RecordingServiceInterface& recording, QWidget* parent = nullptr);

    // "1 picture dropped", "12 pictures dropped".
    static QString droppedText(std::uint64_t pictures);
    // "1 picture repeated", "12 pictures repeated".
    static QString repeatedText(std::uint64_t pictures);
    static QString interruptedStateText(production::InterruptedRecording::State state);

    QLabel* droppedLabel() const { return m_dropped; }

private:
    void refresh();

    production::RecordingServiceInterface& m_recording;
    QLabel* m_dropped;
    QLabel* m_repeated;
    QWidget* m_failure;
    QLabel* m_failureTitle;
    QLabel* m_failureMessage;
    QLabel* m_failureReason;
    QVBoxLayout* m_interrupted;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
