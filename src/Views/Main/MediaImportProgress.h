// What the main window shows of one import: nothing while it is quick; once it has run for
// `revealDelay`, a progress dialog naming the file being copied, whose bar moves with each step of
// a long copy; at the end, a report that names each file that could not be imported and why, kept
// on screen until read. Made when the import starts and dropped when it ends; main thread only.
#pragma once

#include "Media/MediaManager.h"
#include "Platform/Time/TimerHandle.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <chrono>

class QProgressDialog;

namespace tessaroy::platform {
class Scheduler;
}

namespace tessaroy::views {

class MediaImportProgress {
    Q_DECLARE_TR_FUNCTIONS(MediaImportProgress)
public:
    static constexpr std::chrono::milliseconds revealDelay {800};

    // `window` is the dialogs' parent; it may go before the import ends.
    MediaImportProgress(QWidget& window, platform::Scheduler& scheduler, int fileCount);
    ~MediaImportProgress();
    MediaImportProgress(const MediaImportProgress&) = delete;
    MediaImportProgress& operator=(const MediaImportProgress&) = delete;

    // The manager's two reports, as handlers for an import that ends before this goes.
    media::MediaManager::ProgressHandler filesDoneHandler();
    media::MediaManager::CopyProgressHandler copyProgressHandler();

    // Closes the dialog and, when files were left out, opens the report that names them.
    void finish(const QList<media::MediaManager::FileFailure>& failures);

private:
    void reveal();
    void show();

    QPointer<QWidget> m_window;
    int m_fileCount;
    double m_filesDone = 0;
    double m_shown = 0;
    QString m_fileName;
    platform::TimerHandle m_revealTimer;
    QPointer<QProgressDialog> m_dialog;
};

} // namespace tessaroy::views
