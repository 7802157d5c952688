// Shows one player's picture fitted into itself with its aspect ratio kept, on black, through a frame
// observer of its own. Given another player, it makes a new observer for that one; the old observer stops
// before it goes. Repaints on each new picture; tells its host only when it goes from no picture to a
// first one, or back when the player changes. Owned by its parent widget; main thread only.
#pragma once

#include "Platform/Media/MediaPlayer.h"
#include "Platform/Observe/Subscription.h"
#include "Video/DisplayLinkHub.h"
#include "Views/Monitor/FittedImageView.h"
#include "Views/Monitor/VideoFrameObserver.h"

#include <memory>

namespace tessaroy::views {

class CustomVideoPlayerView : public FittedImageView {
    Q_OBJECT
public:
    explicit CustomVideoPlayerView(std::shared_ptr<platform::MediaPlayer> player, QWidget* parent = nullptr,
        bool isPreview = true, VideoFrameObserver::FrameProcessor frameProcessor = {},
        video::DisplayLinkHub& displayLink = video::DisplayLinkHub::shared());
    ~CustomVideoPlayerView() override;

    // The same player keeps its observer; another (or none) replaces it.
    void setPlayer(std::shared_ptr<platform::MediaPlayer> player);
    const std::shared_ptr<platform::MediaPlayer>& player() const { return player_; }
    // Null without a player.
    VideoFrameObserver* frameObserver() const { return observer_.get(); }
    bool hasFrame() const { return hasFrame_; }

Q_SIGNALS:
    void hasFrameChanged(bool hasFrame);

private:
    std::shared_ptr<platform::MediaPlayer> player_;
    const bool isPreview_;
    const VideoFrameObserver::FrameProcessor frameProcessor_;
    video::DisplayLinkHub& displayLink_;
    std::unique_ptr<VideoFrameObserver> observer_;
    platform::Subscription frames_;
    bool hasFrame_ = false;
};

} // namespace tessaroy::views
