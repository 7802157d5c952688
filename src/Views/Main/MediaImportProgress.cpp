/*
 * Turns the manager's two progress reports into one bar value that only grows. The handlers record
 * what they are told whether or not a dialog exists, and show() copies those values into the
 * dialog once reveal() has made it. finish() ends the sequence: it cancels a pending reveal and
 * closes the dialog before any report opens.
 */
#include "Views/Main/MediaImportProgress.h"

#include "Platform/Time/Scheduler.h"

#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

namespace {

constexpr int steps = 1000;

} // namespace

// A count of zero or less becomes 1, because copyProgressHandler() divides by it.
MediaImportProgress::MediaImportProgress(QWidget& window, platform::Scheduler& scheduler, int fileCount)
    : m_window(&window)
    , m_fileCount(std::max(fileCount, 1))
    , m_revealTimer(scheduler.scheduleOnce(revealDelay, [this] { reveal(); }))
{
}

MediaImportProgress::~MediaImportProgress()
{
    delete m_dialog;
}

media::MediaManager::ProgressHandler MediaImportProgress::filesDoneHandler()
{
    return [this](double fraction) {
        m_filesDone = fraction;
        show();
    };
}

media::MediaManager::CopyProgressHandler MediaImportProgress::copyProgressHandler()
{
    return [this](const media::MediaManager::CopyProgress& progress) {
        m_fileName = progress.fileName;
        const double ofFile
            = progress.totalBytes > 0 ? double(progress.copiedBytes) / double(progress.totalBytes) : 0;
        // Adds the current file's share to the files already done: with m_filesDone at 0.25, four
        // files and half the bytes copied, 0.25 + 0.5 / 4 gives 0.375, which show() turns into 375
        // of 1000 steps.
        m_shown = std::max(m_shown, m_filesDone + std::min(ofFile, 1.0) / m_fileCount);
        show();
    };
}

void MediaImportProgress::reveal()
{
    if (!m_window)
        return;
    // Not modal: the show goes on while the files are copied.
    m_dialog = new QProgressDialog(m_window);
    m_dialog->setObjectName(QStringLiteral("importMediaProgress"));
    m_dialog->setWindowTitle(tr("Import Media"));
    m_dialog->setAccessibleName(tr("Importing Media"));
    auto* bar = new QProgressBar;
    bar->setAccessibleName(tr("Import progress"));
    m_dialog->setBar(bar);
    // A copy under way is not stopped half-way: no cancel button.
    m_dialog->setCancelButton(nullptr);
    // Left on, these two would reset and hide the dialog as soon as the bar reached its end,
    // before finish() is called.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setRange(0, steps);
    m_dialog->setMinimumDuration(0);
    // Fills in what the handlers recorded before the dialog existed.
    show();
    m_dialog->show();
}

void MediaImportProgress::show()
{
    m_shown = std::max(m_shown, m_filesDone);
    if (!m_dialog)
        return;
    m_dialog->setLabelText(
        m_fileName.isEmpty() ? tr("Importing media…") : tr("Importing %1…").arg(m_fileName));
    m_dialog->setValue(int(std::lround(std::min(m_shown, 1.0) * steps)));
}

void MediaImportProgress::finish(const QList<media::MediaManager::FileFailure>& failures)
{
    // Without this, an import shorter than revealDelay could still open its dialog after it had
    // ended.
    m_revealTimer.cancel();
    delete m_dialog;
    if (failures.isEmpty() || !m_window)
        return;
    QStringList lines;
    for (const media::MediaManager::FileFailure& failure : failures)
        lines << tr("could not import %1: %2").arg(failure.fileName, failure.reason);
    const QString summary = failures.size() == 1 ? tr("1 file could not be imported.")
                                                 : tr("%1 files could not be imported.").arg(failures.size());
    auto* report
        = new QMessageBox(QMessageBox::Warning, tr("Import Media"), summary, QMessageBox::Ok, m_window);
    report->setObjectName(QStringLiteral("importMediaReport"));
    report->setAccessibleName(tr("Import Report"));
    report->setInformativeText(lines.join(u'\n'));
    // The box frees itself when closed and open() returns at once, so the report can outlive this
    // object.
    report->setAttribute(Qt::WA_DeleteOnClose);
    report->open();
}

} // namespace tessaroy::views
