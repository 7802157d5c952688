// What the window shows of a project being opened: nothing while the open is quick; once it has
// taken `revealDelay`, "Opening <name>…" with "Cancel" at the foot of the window, which stops the
// open and leaves the window as it was; after a cancelled open, "Opening cancelled" for
// `noticeDuration`. Follows every open of the session (the hub, File › Open Project…, a recent
// project). Owned by the window it lies over; the session and the scheduler outlive it. Main
// thread only.
#pragma once

#include "Platform/Observe/Subscription.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

namespace tessaroy::project {
class ProjectCoordinator;
}
namespace tessaroy::views {
class ProgressStrip;
}

namespace tessaroy::app {

class ProjectOpeningProgress : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds revealDelay {300};
    static constexpr std::chrono::seconds noticeDuration {3};
    static constexpr int bottomSpacing = 16;
    static constexpr int maximumWidth = 520;

    ProjectOpeningProgress(
        QWidget& window, project::ProjectCoordinator& coordinator, platform::Scheduler& scheduler);
    ~ProjectOpeningProgress() override;

    views::ProgressStrip* strip() const { return m_strip; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(const std::optional<QString>& opening);
    void reveal(const QString& name);
    void place();

    QWidget& m_window;
    project::ProjectCoordinator& m_coordinator;
    platform::Scheduler& m_scheduler;
    views::ProgressStrip* m_strip;
    platform::Subscription m_subscription;
    platform::TimerHandle m_timer;
};

} // namespace tessaroy::app
