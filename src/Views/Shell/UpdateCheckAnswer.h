// The answer to "Check for Updates...", whichever screen the command was given on: at once a message
// that the check runs (which the user may hide), one check that reports its failure, then a message
// over the window: up to date, the failure, or the update on
// offer with its download page. A check already running (an automatic one, which keeps its failure
// to itself) is waited for first, so the answer is always to the user's own check.
// Owned by the window (its parent) until it has answered; main thread only; the service must outlive it.
#pragma once

#include "Platform/Observe/Subscription.h"

#include <QObject>
#include <QPointer>

class QMessageBox;
class QWidget;

namespace tessaroy::views {

class AppUpdateService;

class UpdateCheckAnswer : public QObject {
    Q_OBJECT
public:
    static void ask(AppUpdateService& service, QWidget& window);

private:
    UpdateCheckAnswer(AppUpdateService& service, QWidget& window);
    void check();
    void answer();

    AppUpdateService& m_service;
    QWidget& m_window;
    platform::Subscription m_waiting;
    QPointer<QMessageBox> m_checking;
};

} // namespace tessaroy::views
