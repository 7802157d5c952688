// A player's picture with a minimal transport along its bottom edge: a round play/pause button and a
// position slider over a translucent bar. The host owns the player and the two values the view shows and
// changes: `isPlaying` (only the flag decides what the button shows and does, not the player's real
// state) and `playhead`, the position as a fraction of the file's duration, which the host keeps in step
// with playback. Pressing and releasing the slider each seek to its value when the duration is known.
// Owned by its parent widget; main thread only.
#pragma once

#include "Platform/Media/MediaPlayer.h"
#include "Video/DisplayLinkHub.h"
#include "Views/Monitor/CustomVideoPlayerView.h"

#include <QSlider>
#include <QToolButton>
#include <QWidget>

#include <memory>

namespace tessaroy::views {

class VideoPlayerContainerView : public QWidget {
    Q_OBJECT
public:
    static constexpr int playheadSteps = 10000;

    explicit VideoPlayerContainerView(std::shared_ptr<platform::MediaPlayer> player,
        QWidget* parent = nullptr, video::DisplayLinkHub& displayLink = video::DisplayLinkHub::shared());

    void setPlayer(std::shared_ptr<platform::MediaPlayer> player);
    const std::shared_ptr<platform::MediaPlayer>& player() const { return picture_->player(); }
    bool isPlaying() const { return isPlaying_; }
    void setPlaying(bool playing);
    double playhead() const { return playhead_; }
    void setPlayhead(double fraction);

    QToolButton& playButton() const { return *playButton_; }
    QSlider& positionSlider() const { return *slider_; }

Q_SIGNALS:
    void isPlayingChanged(bool isPlaying);
    void playheadChanged(double fraction);

private:
    void togglePlay();
    void seek();
    void showPlayState();

    CustomVideoPlayerView* picture_;
    QToolButton* playButton_;
    QSlider* slider_;
    bool isPlaying_ = false;
    double playhead_ = 0;
};

} // namespace tessaroy::views
