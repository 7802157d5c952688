// The card that shows a stopped recording being finished: while finishing, an arrow symbol,
// "Finalizing Recording", the file's name, a progress bar, the status and the percentage; once
// the status is "Completed" at full progress, a check mark, "Recording Complete", the name and
// size and the buttons to show the file in its folder and to open it. At most 360 wide. It draws
// what it is given and reads the service only for the finished file's size and place.
// Owned by the finalisation overlay; main thread only.
#pragma once

#include "Production/RecordingServiceInterface.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tessaroy::views {

class FinalizationHUDView : public QWidget {
    Q_OBJECT
public:
    FinalizationHUDView(double progress, QString status, std::optional<QString> filename,
        std::function<void()> onClose, production::RecordingServiceInterface& recordingService,
        QWidget* parent = nullptr);

    // True exactly when progress is at least 1 and the status is "Completed".
    static bool isCompleted(double progress, const QString& status);
    // progress × 100 truncated toward zero, then "%"; a value that is not finite reads 0%.
    static QString percentageText(double progress);
    // Megabytes or gigabytes, 1000-based as file sizes are shown: 12.3 MB, 1.25 GB.
    static QString formatFileSize(qint64 bytes);

    bool completed() const { return m_completed; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_completed;
};

} // namespace tessaroy::views
