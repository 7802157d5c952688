/*
 * Shows a non-modal save dialog and suspends the coroutine until it is answered. The dialog's
 * signals pass the choice through a shared channel, which outlives the dialog; cancelling gives no
 * path.
 */
#include "Views/Main/RecordingSaveDialog.h"

#include "Platform/Runtime/Channel.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

#include <memory>


namespace tessaroy::views {

QCoro::Task<std::optional<QString>> RecordingSaveDialog::chooseOutputPath(
    QString suggestedPath, recording::RecordingContainer container)
{
    const bool mp4 = container == recording::RecordingContainer::mp4;
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow(), QStringLiteral("Save Recording"));
    dialog->setObjectName(QStringLiteral("saveRecordingDialog"));
    dialog->setAccessibleName(QStringLiteral("Save Recording"));
    // The dialog deletes itself on closing, so nothing here deletes it and the path must be read
    // in the finished slot.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Start"));
    dialog->setNameFilter(mp4 ? QStringLiteral("MPEG-4 Movie (*.mp4)") : QStringLiteral("QuickTime Movie (*.mov)"));
    dialog->setDefaultSuffix(mp4 ? QStringLiteral("mp4") : QStringLiteral("mov"));
    dialog->selectFile(suggestedPath);
    // The answer is taken as the dialog finishes, while it still exists.
    const auto answer = std::make_shared<platform::Channel<std::optional<QString>>>();
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog = dialog.data(), answer](int result) {
        const QStringList files = dialog->selectedFiles();
        answer->send(result == QDialog::Accepted && !files.isEmpty() ? std::optional(files.constFirst()) : std::nullopt);
    });
    // Ends the wait even if the dialog is destroyed without finishing, for instance along with its
    // parent window.
    QObject::connect(dialog, &QObject::destroyed, [answer] { answer->finish(); });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // Flattens two levels of optional: a channel closed without an answer and a cancelled dialog
    // both return nullopt.
    co_return (co_await answer->receive()).value_or(std::nullopt);
}

} // namespace tessaroy::views
