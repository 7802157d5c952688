/*
 * Shows the current figures of the camera feeds and, while monitoring is on, records them in a
 * bounded text history that can be exported. A one-second tick drives both: it first logs, if
 * monitoring, and then redraws the state panel, which manager notices also refresh between ticks.
 * The string list is the record; the list widget is rebuilt from it after each change, and the
 * export joins the same strings.
 */
#include "Views/Diagnostics/CameraStateMonitorView.h"

#include "Devices/CameraFeedManager.h"
#include "Views/Diagnostics/CameraDiagnosticsText.h"
#include "Views/Diagnostics/DiagnosticsLabel.h"
#include "Views/Style/TahoeDesign.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>

namespace tessaroy::views {

CameraStateMonitorView::CameraStateMonitorView(
    devices::CameraFeedManager& cameraFeedManager, platform::Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_cameraFeedManager(cameraFeedManager)
{
    setObjectName(QStringLiteral("cameraStateMonitorView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    QLabel* title = diagnosticsLabel(QStringLiteral("Camera State Monitor"), diagnosticsStyle::title2);
    title->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(title, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    m_monitorButton = new QPushButton(this);
    m_monitorButton->setObjectName(QStringLiteral("monitorButton"));
    connect(m_monitorButton, &QPushButton::clicked, this, [this] {
        // Monitoring gates just the logging. The panel keeps following the feeds either way, and
        // the redraw here updates the button's own text and colour at once.
        m_isMonitoring = !m_isMonitoring;
        refreshCurrentState();
    });
    auto* clear = new QPushButton(QStringLiteral("Clear History"), this);
    clear->setObjectName(QStringLiteral("clearHistoryButton"));
    connect(clear, &QPushButton::clicked, this, [this] {
        // Empties the record as well as the list: a later export holds just what was logged after
        // this press.
        m_stateHistory.clear();
        refreshHistory();
    });
    auto* exporting = new QPushButton(QStringLiteral("Export Log"), this);
    exporting->setObjectName(QStringLiteral("exportLogButton"));
    connect(exporting, &QPushButton::clicked, this, [this] { exportLog(); });
    buttons->addStretch(1);
    for (QPushButton* button : {m_monitorButton, clear, exporting})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_exportFailure = diagnosticsLabel({}, diagnosticsColourStyle(TahoeDesign::SystemColors::red));
    m_exportFailure->setObjectName(QStringLiteral("exportFailure"));
    m_exportFailure->setWordWrap(true);
    // Takes no room in the layout until an export fails.
    m_exportFailure->hide();
    layout->addWidget(m_exportFailure);

    auto* box = new QGroupBox(QStringLiteral("Current State"), this);
    m_currentState = new QVBoxLayout(box);
    m_currentState->setSpacing(8);
    layout->addWidget(box);

    m_history = new QListWidget(this);
    m_history->setObjectName(QStringLiteral("stateHistory"));
    m_history->setAccessibleName(QStringLiteral("State History"));
    // An alpha of 204 out of 255 is 80 % black, dark enough for the light and coloured entries
    // drawn on it.
    m_history->setStyleSheet(
        QStringLiteral("QListWidget { background: rgba(0,0,0,204); border-radius: 8px; }"));
    layout->addWidget(m_history, 1);

    // The panel follows the manager's own notices; the feeds' figures are read again every tick.
    // (It notifies before it changes: the panel is redrawn on a later turn, once per burst.)
    m_subscriptions
        += m_cameraFeedManager.objectWillChange.connect(this, [this] { m_refreshLater.request(); });
    // The callback holds the view through a QPointer, so a tick that comes after the view is gone
    // ends at the check below.
    m_ticks = scheduler.scheduleRepeating(std::chrono::seconds(1), [self = QPointer(this)] {
        if (!self)
            return;
        if (self->m_isMonitoring)
            self->logCurrentState();
        self->refreshCurrentState();
    });
    // Fills the panel and labels the monitor button, which has no text until now, without waiting
    // for the first tick.
    refreshCurrentState();
}

void CameraStateMonitorView::logCurrentState()
{
    // Read once, so that all lines of one tick carry the same time and can be matched in an
    // exported log.
    const QString time = diagnosticsTimeText(QDateTime::currentDateTime());
    const auto& feeds = m_cameraFeedManager.activeFeeds.get();
    QString state = QStringLiteral("[%1] Devices: %2, Active: %3")
                        .arg(time)
                        .arg(m_cameraFeedManager.availableDevices().size())
                        .arg(feeds.size());
    // The summary gains this part just with a selection; it shows the selected feed's name,
    // status, frame count and whether a preview exists.
    if (const auto& selected = m_cameraFeedManager.selectedFeedForLiveProduction.get()) {
        state
            += QStringLiteral(", Selected: %1 (%2, frames: %3, preview: %4)")
                   .arg(QString::fromStdString(selected->device().displayName),
                       QString::fromStdString(selected->connectionStatus->displayText()))
                   .arg(selected->frameCount.get())
                   .arg(selected->previewImage->isNull() ? QStringLiteral("false") : QStringLiteral("true"));
    }
    m_stateHistory << state;
    using Kind = devices::CameraFeed::ConnectionStatus::Kind;
    for (const auto& feed : m_cameraFeedManager.activeFeeds.get()) {
        // Leaves out a feed that is connected but has no frames yet. One that is not connected is
        // logged even at zero frames, so a failing start leaves a trace. With two feeds a tick
        // thus adds between one and three lines, summary included.
        if (feed->frameCount > 0 || feed->connectionStatus->kind != Kind::connected) {
            m_stateHistory << QStringLiteral("[%1] %2: %3, frames: %4")
                                  .arg(time, QString::fromStdString(feed->device().displayName),
                                      QString::fromStdString(feed->connectionStatus->displayText()))
                                  .arg(feed->frameCount.get());
        }
    }
    // Trimmed after the whole tick is appended, and from the front: with two entries over
    // historyLimit, the two oldest go. The check is needed because end() - historyLimit would lie
    // before begin() in a shorter list.
    if (m_stateHistory.size() > historyLimit)
        m_stateHistory.erase(m_stateHistory.begin(), m_stateHistory.end() - historyLimit);
    refreshHistory();
}

// Judges by the words in the entry, case-sensitively, and the first match wins: an entry with both
// "Failed" and "frames:" is red, not green. The texts put together in logCurrentState() and the
// statuses' display texts therefore decide the colours, and rewording them can change these.
QColor CameraStateMonitorView::colorForEntry(const QString& entry)
{
    if (entry.contains(QLatin1String("Error")) || entry.contains(QLatin1String("Failed")))
        return TahoeDesign::SystemColors::red;
    if (entry.contains(QLatin1String("Connected")) || entry.contains(QLatin1String("frames:")))
        return TahoeDesign::SystemColors::green;
    if (entry.contains(QLatin1String("Connecting")))
        return TahoeDesign::SystemColors::orange;
    // Light on the dark list, as the primary label colour is in dark mode.
    return TahoeDesign::Colors::primaryText;
}

// Saves the text as UTF-8 and tells whether it reached its place. QSaveFile writes to a temporary
// file and replaces the target in commit(), which also fails after an earlier write error; that is
// why the result of write() needs no check of its own.
bool CameraStateMonitorView::writeLog(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

void CameraStateMonitorView::exportLog()
{
    // The text as it is at the press; entries that come while the panel is open are not in it.
    const QString text = m_stateHistory.join(QLatin1Char('\n'));
    // Has no parent, so it stays open when the view closes; WA_DeleteOnClose frees it.
    auto* dialog = new QFileDialog(
        nullptr, QString(), QStringLiteral("camera_state_log.txt"), QStringLiteral("Plain text (*.txt)"));
    dialog->setObjectName(QStringLiteral("exportLogDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->selectFile(QStringLiteral("camera_state_log.txt"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog is the context object, not the view, so a log chosen after the view has closed is
    // still written. Just the message needs the view, hence the check after the write.
    connect(dialog, &QFileDialog::fileSelected, dialog, [self = QPointer(this), text](const QString& path) {
        // A failed write leaves the target as it was.
        const bool failed = !path.isEmpty() && !writeLog(path, text);
        if (!self)
            return;
        // A successful save clears and hides the message of an earlier failure.
        self->m_exportFailure->setText(
            failed ? QStringLiteral("❌ The log could not be saved to %1").arg(path) : QString());
        self->m_exportFailure->setVisible(failed);
    });
    // Returns at once and does not block, so ticks and logging go on while the dialog is open.
    dialog->open();
}

// Rewrites the monitor button and the state lines from the manager's present values. It may be
// called at any time after the constructor has made the button and the state box.
void CameraStateMonitorView::refreshCurrentState()
{
    m_monitorButton->setText(
        m_isMonitoring ? QStringLiteral("Stop Monitor") : QStringLiteral("Start Monitor"));
    m_monitorButton->setStyleSheet(diagnosticsColourStyle(
        m_isMonitoring ? TahoeDesign::SystemColors::red : TahoeDesign::SystemColors::green));
    // The lines stay and their texts change, so assistive tools follow the figures.
    if (m_stateLines.isEmpty()) {
        for (int line = 0; line < 8; ++line) {
            m_stateLines << diagnosticsLabel({}, diagnosticsStyle::body);
            m_stateLines.back()->setWordWrap(true);
            m_currentState->addWidget(m_stateLines.back());
        }
    }
    // Writes one line by index, 0 to 7. Empty text hides the line, and a call without a colour
    // clears the style, so a colour from an earlier state does not stay behind.
    const auto set = [this](int line, const QString& text, const QColor& colour = {}) {
        m_stateLines[line]->setText(text);
        m_stateLines[line]->setStyleSheet(colour.isValid() ? diagnosticsColourStyle(colour) : QString());
        m_stateLines[line]->setVisible(!text.isEmpty());
    };
    set(0, QStringLiteral("Available Devices: %1").arg(m_cameraFeedManager.availableDevices().size()));
    set(1, QStringLiteral("Active Feeds: %1").arg(m_cameraFeedManager.activeFeeds->size()));
    const auto& selected = m_cameraFeedManager.selectedFeedForLiveProduction.get();
    set(2, selected ? QString() : QStringLiteral("No feed selected"), TahoeDesign::SystemColors::orange);
    if (!selected) {
        // Clears the details of a feed that was selected before. The upper bound has to match the
        // number of lines created above, or a stale line would stay visible.
        for (int line = 3; line < 8; ++line)
            set(line, {});
        return;
    }
    set(3, QStringLiteral("Selected: ") + QString::fromStdString(selected->device().displayName),
        TahoeDesign::SystemColors::green);
    set(4, QStringLiteral("Status: ") + QString::fromStdString(selected->connectionStatus->displayText()),
        connectionStatusColour(selected->connectionStatus->color()));
    set(5, QStringLiteral("Frame Count: %1").arg(selected->frameCount.get()));
    set(6,
        QStringLiteral("Has Preview: ")
            + (selected->previewImage->isNull() ? QStringLiteral("No") : QStringLiteral("Yes")));
    set(7, cameraFormatsText(selected->deviceInfo.supportedFormats));
}

// Rebuilds the whole list from m_stateHistory, so the trimmed and cleared entries vanish too.
// historyLimit bounds the work done per tick.
void CameraStateMonitorView::refreshHistory()
{
    m_history->clear();
    for (const QString& entry : m_stateHistory) {
        // Constructing the item with the list as parent inserts it at the end and gives the list
        // ownership; clear() deletes it again on the next rebuild.
        auto* item = new QListWidgetItem(entry, m_history);
        item->setForeground(colorForEntry(entry));
    }
}

} // namespace tessaroy::views
