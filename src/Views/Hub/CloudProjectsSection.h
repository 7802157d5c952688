// The last block of the hub for a signed-in user: "Cloud Projects" with a refresh control and a
// place for cloud projects. There is no cloud service behind it: every load waits 1.5 s and
// then reports cloud sync as unavailable, with a "Retry", and leaves the grid of cloud project
// cards empty. A load starts each time the section comes on screen. Owned by the hub screen;
// main thread only; `scheduler` outlives it.
#pragma once

#include "Platform/Time/Scheduler.h"
#include "Views/Hub/CloudProject.h"

#include <QWidget>

#include <QList>

#include <optional>

class QLabel;
class QPushButton;
class QProgressBar;

namespace tessaroy::views {

class CloudProjectsSection final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds loadWait {1500};

    explicit CloudProjectsSection(platform::Scheduler& scheduler, QWidget* parent = nullptr);

    bool isLoadingCloudProjects() const { return m_isLoading; }
    const std::optional<QString>& cloudError() const { return m_cloudError; }
    const QList<CloudProject>& cloudProjects() const { return m_cloudProjects; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadCloudProjects();
    void showState();
    // One card per project, in list order.
    void setCloudProjects(QList<CloudProject> projects);

    platform::Scheduler& m_scheduler;
    platform::TimerHandle m_load;
    bool m_isLoading = false;
    std::optional<QString> m_cloudError;
    QList<CloudProject> m_cloudProjects;
    QPushButton* m_refresh = nullptr;
    QProgressBar* m_progress = nullptr;
    QWidget* m_unavailable = nullptr;
    QLabel* m_errorDetail = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_grid = nullptr;
};

} // namespace tessaroy::views
