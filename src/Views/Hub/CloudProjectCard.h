// The tile of one cloud project in the cloud section's grid: a 16:9 area with the cloud symbol,
// the shared badge (top left, for a shared project only) and the cloud badge (top right); the
// title in at most two lines; "Modified " with the time since the last change beside the file
// size; and how many people work on it. Under the pointer its shadow deepens and an accent
// border shows, eased over 0.2 s. A click starts a download wait: for two seconds a busy
// indicator stands where "Cloud Project" was, and nothing is downloaded (there is no cloud
// service). Built by the cloud projects section; main thread only; `scheduler` outlives it.
#pragma once

#include "Platform/Time/Scheduler.h"
#include "Views/Hub/CloudProject.h"
#include "Views/Hub/HoverCard.h"

#include <chrono>
#include <vector>

class QLabel;
class QProgressBar;

namespace tessaroy::views {

class CloudProjectCard final : public HoverCard {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds downloadWait {2};

    CloudProjectCard(CloudProject project, platform::Scheduler& scheduler, QWidget* parent = nullptr);

    const CloudProject& project() const { return m_project; }
    bool isDownloading() const { return m_isDownloading; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void hoverStep(double amount) override;
    void clicked() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeThumbnailArea();
    QLayout* makeInfoColumn();
    void downloadProject();
    void showDownloading();

    CloudProject m_project;
    platform::Scheduler& m_scheduler;
    // Each click waits on its own; the first wait to end clears the flag.
    std::vector<platform::TimerHandle> m_downloadWaits;
    bool m_isDownloading = false;
    QLabel* m_caption = nullptr;
    QProgressBar* m_progress = nullptr;
};

} // namespace tessaroy::views
