/*
 * Runs a supplied diagnostic coroutine and appends the lines it reports to a log list. The first
 * show starts a run and the Run Again button starts later ones; each run gets a fresh cancellation
 * source, which the Cancel button and the destructor trigger. The running flag and that source
 * decide, through refresh(), what the busy bar and the buttons show.
 */
#include "Views/Diagnostics/CameraDiagnosticReportView.h"

#include "Views/Diagnostics/DiagnosticsLabel.h"
#include "Views/Diagnostics/DiagnosticsLogList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

CameraDiagnosticReportView::CameraDiagnosticReportView(const QString& heading, Run run, QWidget* parent)
    : QWidget(parent)
    , m_run(std::move(run))
{
    setObjectName(QStringLiteral("cameraDiagnosticReportView"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(diagnosticsLabel(heading, diagnosticsStyle::title), 0, Qt::AlignHCenter);

    auto* state = new QHBoxLayout;
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("diagnosticProgress"));
    m_progress->setAccessibleName(QStringLiteral("Diagnostic running"));
    // Busy, not a share: the steps wait on devices for as long as they take.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("diagnosticStatus"));
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelDiagnosticButton"));
    m_runAgainButton = new QPushButton(QStringLiteral("Run Again"), this);
    m_runAgainButton->setObjectName(QStringLiteral("runAgainButton"));
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        m_currentRun.cancel();
        refresh();
    });
    connect(m_runAgainButton, &QPushButton::clicked, this, [this] { runReport(this); });
    state->addWidget(m_status);
    state->addWidget(m_progress, 1);
    state->addWidget(m_cancelButton);
    state->addWidget(m_runAgainButton);
    layout->addLayout(state);

    m_log = new DiagnosticsLogList(lineLimit, QStringLiteral("Diagnostic Report"), this);
    m_log->setObjectName(QStringLiteral("diagnosticReport"));
    m_log->setMaximumHeight(QWIDGETSIZE_MAX);
    layout->addWidget(m_log, 1);
    // No run exists yet, so this hides the busy bar and disables Cancel until the first show.
    refresh();
}

CameraDiagnosticReportView::~CameraDiagnosticReportView()
{
    // A run can outlast the view: its coroutine finds the QPointer cleared after the await and
    // leaves the members alone.
    m_currentRun.cancel();
}

void CameraDiagnosticReportView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again after a hide; the exchange yields false just once, so showing the
    // view again does not restart the report.
    if (!std::exchange(m_appeared, true))
        runReport(this);
}

QCoro::Task<void> CameraDiagnosticReportView::runReport(QPointer<CameraDiagnosticReportView> self)
{
    self->m_running = true;
    // The source is replaced before the token is taken, so that the token belongs to this run and
    // not to an earlier, cancelled one.
    self->m_currentRun = {};
    const platform::CancellationToken token = self->m_currentRun.token();
    self->m_log->clear();
    self->m_status->setText(QStringLiteral("Running..."));
    self->refresh();
    // A copy in the coroutine frame, because m_run goes away with the view while the run may still
    // be suspended.
    const Run run = self->m_run;
    // Named before it is awaited: GCC 12 destroys a lambda built inside a co_await expression twice.
    devices::CameraDiagnosticReport report([self](const std::string& line) {
        if (self)
            self->m_log->append(QString::fromStdString(line));
    });
    co_await run(std::move(report), token);
    if (!self)
        co_return;
    self->m_running = false;
    self->m_status->setText(token.isCancelled() ? QStringLiteral("Cancelled") : QStringLiteral("Finished"));
    self->refresh();
}

void CameraDiagnosticReportView::refresh()
{
    m_progress->setVisible(m_running);
    // After Cancel the run is still winding down: the bar stays, Cancel greys out, and Run Again
    // waits until the coroutine has returned, which keeps two runs from sharing the log.
    m_cancelButton->setEnabled(m_running && !m_currentRun.isCancelled());
    m_runAgainButton->setEnabled(!m_running);
}

} // namespace tessaroy::views
