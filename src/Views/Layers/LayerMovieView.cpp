/*
 * Plays one movie file inside a widget and swaps the picture for an error text when the player
 * fails. `build` makes the player, its audio tap and the playback that feeds textures to the
 * monitor, then follows the player's status and end. New options either adjust the running player
 * or, once a movie that does not loop has ended, go through `build` again.
 */
#include "Views/Layers/LayerMovieView.h"

#include "Video/PlayerAudioTap.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Monitor/MonitorVideoView.h"
#include "Views/Style/TahoeDesign.h"

#include <QLabel>
#include <QPalette>
#include <QStackedLayout>

namespace tessaroy::views {

LayerMovieView::LayerMovieView(QUrl url, QUuid layerID, Options options,
    production::LayerStackManager& layerManager, std::shared_ptr<platform::Device> device,
    video::PlaybackEnvironment environment, QWidget* parent)
    : QWidget(parent)
    , url_(std::move(url))
    , layerID_(layerID)
    , loops_(options.loop)
    , layerManager_(layerManager)
    , device_(std::move(device))
    , environment_(environment)
    , monitor_(new MonitorVideoView)
    , error_(HubLabel::make({}, platform::FontRole::caption, HubLabel::Colour::secondary))
{
    setObjectName(QStringLiteral("layerPlayer"));
    // Black around the fitted picture and behind a failure's text, which takes the secondary colour that
    // reads on dark grounds whatever the desktop's theme.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::black);
    ground.setColor(QPalette::PlaceholderText, TahoeDesign::Colors::secondaryText);
    setPalette(ground);
    setAutoFillBackground(true);
    auto* stack = new QStackedLayout(this);
    // StackAll keeps both children shown on top of each other, leaving `showStatus` to pick one by
    // visibility.
    stack->setStackingMode(QStackedLayout::StackAll);
    error_->setObjectName(QStringLiteral("layerPlayerError"));
    error_->setAlignment(Qt::AlignCenter);
    error_->setWordWrap(true);
    stack->addWidget(error_);
    stack->addWidget(monitor_);
    build(options.isMuted, options.autoplay);
}

LayerMovieView::~LayerMovieView()
{
    if (playback_)
        playback_->stop();
}

void LayerMovieView::build(bool isMuted, bool autoplay)
{
    // Off the old player before it goes.
    statusFollower_.cancel();
    endFollower_.cancel();
    if (playback_)
        playback_->stop();
    ended_ = false;
    player_ = std::make_shared<platform::MediaPlayer>(url_.toLocalFile().toStdString());
    player_->setLoops(loops_);
    layerManager_.registerPiPAudioTap(layerID_, std::make_shared<video::PlayerAudioTap>(player_));
    playback_ = video::PlayerTexturePlayback::make(player_, player_->videoOutput(), device_, environment_);
    if (playback_) {
        playback_->start();
        // The monitor is a child widget and outlives this view's members during destruction.
        // Holding the playback weakly lets the supplier give no texture then, instead of keeping
        // the old playback alive.
        const std::weak_ptr<video::PlayerTexturePlayback> weak = playback_;
        monitor_->setTextureSupplier([weak]() -> platform::SharedTexture {
            const auto playback = weak.lock();
            return playback ? playback->latestTexture() : nullptr;
        });
    } else {
        // Without a playback the player still runs, and the supplier of an earlier build is
        // cleared.
        monitor_->setTextureSupplier({});
    }
    statusFollower_ = player_->statusChanged.connect(
        this, [this](platform::MediaPlayerStatus status) { showStatus(status); });
    // A looping player never ends.
    endFollower_ = player_->playedToEnd.connect(this, [this] { ended_ = !loops_; });
    // The status may have changed before the connection was made, so the present one is shown
    // directly; this also hides an error left from the previous player.
    showStatus(player_->status());
    player_->setMuted(isMuted);
    if (autoplay)
        player_->play();
}

void LayerMovieView::applyOptions(bool isMuted, bool autoplay)
{
    // The rebuild happens even without autoplay, in which case the new player is not started.
    if (ended_) {
        build(isMuted, autoplay);
        return;
    }
    player_->setMuted(isMuted);
    if (autoplay)
        player_->play();
}

void LayerMovieView::showStatus(platform::MediaPlayerStatus status)
{
    const auto error = player_->error();
    const bool failed = status == platform::MediaPlayerStatus::failed;
    error_->setVisible(failed);
    monitor_->setVisible(!failed);
    if (!failed)
        return;
    // The error value is optional even on failure, hence the general text.
    const std::string_view text = error ? platform::mediaErrorText(*error) : "The movie could not be played.";
    error_->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

} // namespace tessaroy::views
