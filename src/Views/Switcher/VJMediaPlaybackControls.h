// The small transport row of the compact switcher pane for one bus's media: a progress bar (the position
// as a fraction of the duration, 0 without a duration), the elapsed and total time ("mm:ss") and one
// play/pause button, in the bus's colour (yellow preview, red program). Everything it shows and does
// goes through the switcher; announcements of one turn become one refresh on the next.
// Owned by its parent widget; the switcher must outlive it. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Views/Monitor/CoalescedRefresh.h"

#include <QColor>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QWidget>

#include <optional>

namespace tessaroy::production {
class PreviewProgramManager;
}

namespace tessaroy::views {

class VJMediaPlaybackControls : public QWidget {
    Q_OBJECT
public:
    static constexpr int progressSteps = 1000;

    VJMediaPlaybackControls(
        production::PreviewProgramManager& previewProgramManager, bool isPreview, QWidget* parent = nullptr);

    // Whole minutes and seconds, each at least two digits ("62:05", "100:00"); "00:00" for a time that
    // is not a finite number or too big.
    static QString formatTime(double seconds);
    // Position over duration, unclamped; 0 without a duration.
    double progressFraction() const;
    bool isPlaying() const;

    QString elapsedText() const { return elapsed_->text(); }
    QString totalText() const { return total_->text(); }
    QToolButton& playPauseButton() const { return *playPause_; }

private:
    void togglePlay();
    void refresh();
    // Yellow for the preview bus, red for the program bus.
    QColor busTint() const;

    production::PreviewProgramManager& previewProgramManager_;
    const bool isPreview_;
    QProgressBar* progress_;
    QLabel* elapsed_;
    QToolButton* playPause_;
    QLabel* total_;
    std::optional<bool> shownPlaying_;
    CoalescedRefresh refreshSoon_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
