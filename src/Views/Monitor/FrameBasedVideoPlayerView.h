// A player's playback shown as a sequence of still pictures for the preview or program bus: the newest
// picture of its frame observer fitted into the view, and until the first one a black placeholder with a
// spinner, "Loading Preview Media..." (or "Program") and, for the player's file, its status and time and,
// while the status is unknown, its outputs and file. The placeholder follows the player's status changes,
// not a timer. Given another player it makes a new observer. Owned by its parent widget; main thread only.
#pragma once

#include "Platform/Media/MediaPlayer.h"
#include "Platform/Observe/Subscription.h"
#include "Video/DisplayLinkHub.h"
#include "Views/Monitor/CustomVideoPlayerView.h"
#include "Views/Monitor/VideoFrameObserver.h"

#include <QLabel>
#include <QWidget>

#include <memory>

namespace tessaroy::views {

class FrameBasedVideoPlayerView : public QWidget {
    Q_OBJECT
public:
    FrameBasedVideoPlayerView(std::shared_ptr<platform::MediaPlayer> player, bool isPreview,
        VideoFrameObserver::FrameProcessor frameProcessor = {}, QWidget* parent = nullptr,
        video::DisplayLinkHub& displayLink = video::DisplayLinkHub::shared());

    void setPlayer(std::shared_ptr<platform::MediaPlayer> player);
    CustomVideoPlayerView& picture() const { return *picture_; }
    bool isShowingPlaceholder() const;
    // The placeholder's lines that are shown, top to bottom.
    QStringList placeholderLines() const;
    // Whole minutes and two-digit seconds ("2:05", "60:00"); "-:--" for a time that is not a finite number.
    static QString formatTime(double seconds);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void observePlayer();
    void refreshPlaceholder();

    const bool isPreview_;
    CustomVideoPlayerView* picture_;
    QWidget* placeholder_;
    QLabel* loading_;
    QLabel* status_;
    QLabel* time_;
    QLabel* outputs_;
    QLabel* asset_;
    platform::Subscription statusChanges_;
};

} // namespace tessaroy::views
