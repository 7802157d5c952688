/*
 * Drives a progress strip laid over the window from the coordinator's openingProject value. Each
 * change of that value cancels the pending timer and then schedules the reveal, hides the strip or
 * shows the cancel notice. One timer serves both the delay and the notice, and an event filter on
 * the window places the strip again after a resize.
 */
#include "App/ProjectOpeningProgress.h"

#include "Project/ProjectCoordinator.h"
#include "Views/Shell/ProgressStrip.h"

#include <QEvent>
#include <QWidget>

namespace tessaroy::app {

ProjectOpeningProgress::ProjectOpeningProgress(
    QWidget& window, project::ProjectCoordinator& coordinator, platform::Scheduler& scheduler)
    : QObject(&window)
    , m_window(window)
    , m_coordinator(coordinator)
    , m_scheduler(scheduler)
    , m_strip(new views::ProgressStrip(&window))
{
    m_strip->setObjectName(QStringLiteral("projectOpeningStrip"));
    m_window.installEventFilter(this);
    m_subscription = m_coordinator.openingProject.didChange.connect(
        this, [this](const std::optional<QString>& opening) { follow(opening); });
}

ProjectOpeningProgress::~ProjectOpeningProgress() = default;

void ProjectOpeningProgress::follow(const std::optional<QString>& opening)
{
    // Without this, an open that ended after 100 ms would still show its strip at 300 ms, and the
    // end of an old notice could hide the strip of a newer open.
    m_timer.cancel();
    if (opening) {
        // A quick open never shows the strip at all.
        m_timer = m_scheduler.scheduleOnce(revealDelay, [this, name = *opening] { reveal(name); });
        return;
    }
    // The error is read at the moment the opening value clears, so a cancel has to be recorded
    // before that.
    const auto& error = m_coordinator.projectError.get();
    if (!error || error->kind != project::ProjectError::Kind::openCancelled) {
        m_strip->hide();
        return;
    }
    m_strip->showStatus(tr("Opening cancelled"));
    place();
    m_timer = m_scheduler.scheduleOnce(noticeDuration, [this] { m_strip->hide(); });
}

void ProjectOpeningProgress::reveal(const QString& name)
{
    m_strip->showStatus(tr("Opening %1…").arg(name), [this] { m_coordinator.cancelOpening(); });
    place();
}

void ProjectOpeningProgress::place()
{
    // A window 400 wide gives 400 - 32 = 368; from 552 upwards the strip stays at 520.
    const int width = std::min(maximumWidth, m_window.width() - 2 * bottomSpacing);
    const int height = m_strip->sizeHint().height();
    m_strip->setGeometry(
        (m_window.width() - width) / 2, m_window.height() - height - bottomSpacing, width, height);
}

bool ProjectOpeningProgress::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

} // namespace tessaroy::app
