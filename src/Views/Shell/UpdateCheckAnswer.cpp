/*
 * Runs one update check for the user and shows its result in message boxes over the window. ask()
 * creates the object, opens the progress message and either checks at once or waits until a
 * running check ends. check() awaits the service, then answer() reads the service's published
 * error and update and opens one closing message. The object deletes itself after answering, so
 * whatever must work later holds the service and window instead.
 */
#include "Views/Shell/UpdateCheckAnswer.h"

#include "Views/Shell/AppUpdatePolicy.h"
#include "Views/Shell/AppUpdateService.h"
#include "Views/Shell/ReleaseNotesView.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace tessaroy::views {

namespace {

// Only builds the message: the caller adds texts and buttons and then opens it. It deletes itself
// when closed, so a pointer kept beyond that must be a QPointer.
QMessageBox* messageOver(QWidget& window, QMessageBox::Icon icon, const QString& text)
{
    auto* message
        = new QMessageBox(icon, QObject::tr("Check for Updates"), text, QMessageBox::NoButton, &window);
    message->setObjectName(QStringLiteral("updateCheckAnswer"));
    message->setAttribute(Qt::WA_DeleteOnClose);
    return message;
}

} // namespace

UpdateCheckAnswer::UpdateCheckAnswer(AppUpdateService& service, QWidget& window)
    : QObject(&window)
    , m_service(service)
    , m_window(window)
{
}

void UpdateCheckAnswer::ask(AppUpdateService& service, QWidget& window)
{
    auto* asking = new UpdateCheckAnswer(service, window);
    // A check can take as long as the network's timeout: the command is seen to have been taken.
    asking->m_checking = messageOver(window, QMessageBox::NoIcon, tr("Checking for updates…"));
    asking->m_checking->setObjectName(QStringLiteral("updateCheckProgress"));
    asking->m_checking->setAccessibleName(asking->m_checking->text());
    // Hiding closes only this message; the check goes on and its answer still appears.
    QPushButton* hide = asking->m_checking->addButton(tr("Hide"), QMessageBox::RejectRole);
    hide->setAccessibleName(hide->text());
    asking->m_checking->open();
    if (!service.isCheckingForUpdates) {
        asking->check();
        return;
    }
    // The change to true is ignored; the change to false marks the end of the running check, and
    // the user's own check is then queued.
    asking->m_waiting = service.isCheckingForUpdates.didChange.connect(asking, [asking](bool checking) {
        if (checking)
            return;
        asking->m_waiting = {};
        // After the running check has finished publishing, not inside it.
        QMetaObject::invokeMethod(
            asking, [asking] { asking->check(); }, Qt::QueuedConnection);
    });
}

void UpdateCheckAnswer::check()
{
    // The pointer is a parameter, not a capture, because a coroutine's frame keeps its parameters,
    // while this temporary lambda and its captures are gone after the first suspension. If the
    // window is destroyed during the wait, self becomes null and no answer is shown.
    [](QPointer<UpdateCheckAnswer> self) -> QCoro::Task<void> {
        AppUpdateService& service = self->m_service;
        co_await service.checkForUpdates(false);
        if (self)
            self->answer();
    }(this);
}

void UpdateCheckAnswer::answer()
{
    // Deletion waits for the event loop, so the members remain usable for the rest of this method.
    deleteLater();
    // Null when the user has already hidden the message.
    if (m_checking)
        m_checking->close();
    // The error comes first: a failed check is reported even if an update is still published.
    if (const std::optional<QString>& error = m_service.updateError.get()) {
        messageOver(m_window, QMessageBox::Warning, *error)->open();
        return;
    }
    const std::optional<AppUpdate>& update = m_service.availableUpdate.get();
    if (!update) {
        QMessageBox* message = messageOver(m_window, QMessageBox::Information, tr("Tessaroy is up to date."));
        message->setInformativeText(tr("Version %1 is the newest version.").arg(m_service.currentVersion()));
        message->open();
        return;
    }
    QMessageBox* message = messageOver(
        m_window, QMessageBox::Information, tr("Tessaroy %1 is available.").arg(update->version));
    message->setInformativeText(tr("Build %1, released %2. You have version %3.")
                                    .arg(update->buildNumber, ReleaseNotesView::dateText(update->releaseDate),
                                        m_service.currentVersion()));
    QPushButton* download
        = message->addButton(QString::fromUtf8(AppUpdatePolicy::actionTitle), QMessageBox::AcceptRole);
    QPushButton* later = message->addButton(tr("Later"), QMessageBox::RejectRole);
    for (QPushButton* button : {download, later})
        button->setAccessibleName(button->text());
    // The button can be clicked long after this object is gone, so the handler captures these two
    // rather than this. With the window as context, the connection ends with the window.
    AppUpdateService& service = m_service;
    QWidget& window = m_window;
    connect(download, &QPushButton::clicked, &window, [&service, &window] {
        service.openDownloadPage();
        if (const std::optional<QString>& error = service.updateError.get())
            messageOver(window, QMessageBox::Warning, *error)->open();
    });
    message->open();
}

} // namespace tessaroy::views
