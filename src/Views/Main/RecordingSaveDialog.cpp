#include "Views/Main/RecordingSaveDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

#include <qcoro/qcorosignal.h>

namespace tessaroy::views {

QCoro::Task<std::optional<QString>> RecordingSaveDialog::chooseOutputPath(
    QString suggestedPath, recording::RecordingContainer container)
{
    const bool mp4 = container == recording::RecordingContainer::mp4;
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow(), QStringLiteral("Save Recording"));
    dialog->setObjectName(QStringLiteral("saveRecordingDialog"));
    dialog->setAccessibleName(QStringLiteral("Save Recording"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Start"));
    dialog->setNameFilter(mp4 ? QStringLiteral("MPEG-4 Movie (*.mp4)") : QStringLiteral("QuickTime Movie (*.mov)"));
    dialog->setDefaultSuffix(mp4 ? QStringLiteral("mp4") : QStringLiteral("mov"));
    dialog->selectFile(suggestedPath);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().constFirst();
}

} // namespace tessaroy::views
