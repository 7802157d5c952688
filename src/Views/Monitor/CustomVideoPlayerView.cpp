/*
 * Ties a frame observer's lifetime to the player being shown. The constructor and later changes
 * both go through setPlayer(), which takes down the old subscription and observer, builds new ones
 * and clears the picture.
 */
#include "Views/Monitor/CustomVideoPlayerView.h"

#include <utility>

namespace tessaroy::views {

CustomVideoPlayerView::CustomVideoPlayerView(std::shared_ptr<platform::MediaPlayer> player, QWidget* parent,
    bool isPreview, VideoFrameObserver::FrameProcessor frameProcessor, video::DisplayLinkHub& displayLink)
    : FittedImageView(parent)
    , isPreview_(isPreview)
    , frameProcessor_(std::move(frameProcessor))
    , displayLink_(displayLink)
{
    setPlayer(std::move(player));
}

CustomVideoPlayerView::~CustomVideoPlayerView() = default;

void CustomVideoPlayerView::setPlayer(std::shared_ptr<platform::MediaPlayer> player)
{
    // Nothing to do when this player already has its observer, or when there was no player and
    // still is none.
    if (player == player_ && (observer_ || !player))
        return;
    const bool hadFrame = std::exchange(hasFrame_, false);
    // The subscription is to the observer's own currentFrame, so it is cancelled before the
    // observer is destroyed.
    frames_.cancel();
    observer_.reset();
    player_ = std::move(player);
    if (player_) {
        observer_ = std::make_unique<VideoFrameObserver>(player_, isPreview_, frameProcessor_, displayLink_);
        frames_ = observer_->currentFrame.didChange.connect(this, [this](const QImage& picture) {
            setImage(picture);
            if (!std::exchange(hasFrame_, true))
                Q_EMIT hasFrameChanged(true);
        });
    }
    setImage(QImage());
    if (hadFrame)
        Q_EMIT hasFrameChanged(false);
}

} // namespace tessaroy::views
