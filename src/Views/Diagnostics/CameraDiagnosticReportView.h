// A window's view of one camera diagnostic report: runs the report when first shown and shows its
// lines as they come, with a busy bar while it runs, "Cancel" to end it and "Run Again" once it
// has ended. Closing the view cancels a run. Main thread only.
#pragma once

#include "Devices/CameraDiagnosticReport.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/Task.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tessaroy::views {

class DiagnosticsLogList;

class CameraDiagnosticReportView final : public QWidget {
    Q_OBJECT
public:
    // Writes the report's lines; ends early once the token is cancelled.
    using Run
        = std::function<QCoro::Task<void>(devices::CameraDiagnosticReport, platform::CancellationToken)>;

    static constexpr int lineLimit = 1000;

    CameraDiagnosticReportView(const QString& heading, Run run, QWidget* parent = nullptr);
    ~CameraDiagnosticReportView() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<void> runReport(QPointer<CameraDiagnosticReportView> self);
    void refresh();

    Run m_run;
    bool m_appeared = false;
    bool m_running = false;
    platform::CancellationSource m_currentRun;
    QProgressBar* m_progress;
    QLabel* m_status;
    QPushButton* m_cancelButton;
    QPushButton* m_runAgainButton;
    DiagnosticsLogList* m_log;
};

} // namespace tessaroy::views
