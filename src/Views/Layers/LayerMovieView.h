// Shows the movie file of one layer: a player of the file (muted or not, started at once or not, looping
// or not) whose pictures are converted by a playback and painted fitted on black by a monitor view. An
// audio tap on the player is registered with the layer stack manager under the layer's id, so the
// layer's meter follows what the movie sounds like; the manager keeps the tap until the layer is
// removed or another tap is registered. A movie that does not loop plays once; the first update after
// its end builds the player anew, so it plays again from the start. A file that cannot be played shows
// its error. Main thread only; the layer stack manager must outlive the view.
#pragma once

#include "Platform/Gfx/Device.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Observe/Subscription.h"
#include "Production/LayerStackManager.h"
#include "Video/PlaybackEnvironment.h"
#include "Video/PlayerTexturePlayback.h"

#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <memory>

class QLabel;

namespace tessaroy::views {

class MonitorVideoView;

class LayerMovieView final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool isMuted = true;
        bool autoplay = true;
        // Read when the view is built.
        bool loop = true;
    };

    LayerMovieView(QUrl url, QUuid layerID, Options options, production::LayerStackManager& layerManager,
        std::shared_ptr<platform::Device> device = platform::Device::systemDefault(),
        video::PlaybackEnvironment environment = {}, QWidget* parent = nullptr);
    ~LayerMovieView() override;

    // Applies the mute and, with autoplay, starts playing; the looping stays as built. After the end of
    // a movie that does not loop, builds a new player (and tap) instead.
    void applyOptions(bool isMuted, bool autoplay);

    const std::shared_ptr<platform::MediaPlayer>& player() const { return player_; }
    MonitorVideoView* monitor() const { return monitor_; }
    QLabel* errorText() const { return error_; }

private:
    void build(bool isMuted, bool autoplay);
    void showStatus(platform::MediaPlayerStatus status);

    const QUrl url_;
    const QUuid layerID_;
    const bool loops_;
    production::LayerStackManager& layerManager_;
    const std::shared_ptr<platform::Device> device_;
    const video::PlaybackEnvironment environment_;
    std::shared_ptr<platform::MediaPlayer> player_;
    // The player reached the end of a movie that does not loop.
    bool ended_ = false;
    std::shared_ptr<video::PlayerTexturePlayback> playback_;
    MonitorVideoView* monitor_;
    QLabel* error_;
    platform::Subscription statusFollower_;
    platform::Subscription endFollower_;
};

} // namespace tessaroy::views
