/*
 * Each of the two values has one path, whether the host or the operator changes it. Playing goes
 * through `setPlaying`, which updates the button and emits; the playhead goes through the slider's
 * value, whose change handler stores the fraction and emits. Seeking stands apart: it hangs on the
 * slider's press and release, so a playhead set by the host does not seek the player.
 */
#include "Views/Monitor/VideoPlayerContainerView.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

VideoPlayerContainerView::VideoPlayerContainerView(
    std::shared_ptr<platform::MediaPlayer> player, QWidget* parent, video::DisplayLinkHub& displayLink)
    : QWidget(parent)
    , picture_(new CustomVideoPlayerView(std::move(player), this, true, {}, displayLink))
    , playButton_(new QToolButton(this))
    , slider_(new QSlider(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("videoPlayerContainerView"));
    auto* bar = new QWidget(this);
    bar->setAutoFillBackground(true);
    QPalette veil = bar->palette();
    // Black at 51 of 255, or 0.2. The palette colour is painted only because the bar fills its own
    // background.
    veil.setColor(QPalette::Window, QColor(0, 0, 0, 51));
    bar->setPalette(veil);
    auto* row = new QHBoxLayout(bar);
    playButton_->setObjectName(QStringLiteral("playPauseButton"));
    // A circle: the symbol at the title-2 size padded 8 on every side.
    const int symbolSide = platform::font(platform::FontRole::title2).pixelSize();
    playButton_->setIconSize(QSize(symbolSide, symbolSide));
    // The radius is half the padded side: a symbol of 22 pixels makes a button of 38 and a radius
    // of (22 + 16) / 2 = 19.
    playButton_->setStyleSheet(
        QStringLiteral("QToolButton { background: rgba(0, 0, 0, 153); border-radius: %1px; padding: 8px; }")
            .arg((symbolSide + 16) / 2));
    slider_->setObjectName(QStringLiteral("positionSlider"));
    slider_->setAccessibleName(tr("Position"));
    slider_->setRange(0, playheadSteps);
    QPalette white = slider_->palette();
    white.setColor(QPalette::Highlight, Qt::white);
    slider_->setPalette(white);
    row->addWidget(playButton_);
    row->addWidget(slider_, 1);

    auto* stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(picture_, 0, 0);
    // Shares the picture's cell. The bar was created after the picture, so it is stacked above it.
    stack->addWidget(bar, 0, 0, Qt::AlignBottom);

    connect(playButton_, &QToolButton::clicked, this, [this] { togglePlay(); });
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        const double fraction = double(value) / playheadSteps;
        // Exact comparison works here, since `playhead_` is either the initial 0 or an earlier
        // result of this same division.
        if (fraction == playhead_)
            return;
        playhead_ = fraction;
        Q_EMIT playheadChanged(playhead_);
    });
    // A drag seeks where it begins and where it ends; moving in between only moves the playhead.
    connect(slider_, &QSlider::sliderPressed, this, [this] { seek(); });
    connect(slider_, &QSlider::sliderReleased, this, [this] { seek(); });
    showPlayState();
}

void VideoPlayerContainerView::setPlayer(std::shared_ptr<platform::MediaPlayer> player)
{
    picture_->setPlayer(std::move(player));
}

void VideoPlayerContainerView::setPlaying(bool playing)
{
    if (playing == isPlaying_)
        return;
    isPlaying_ = playing;
    showPlayState();
    Q_EMIT isPlayingChanged(isPlaying_);
}

void VideoPlayerContainerView::setPlayhead(double fraction)
{
    // The fraction is clamped and rounded to a slider step: 0.33337 gives 3333.7, then step 3334,
    // and `playheadChanged` reports 0.3334. A host that sets the playhead hears that signal too,
    // unless the step stays the same.
    slider_->setValue(int(std::lround(std::clamp(fraction, 0.0, 1.0) * playheadSteps)));
}

void VideoPlayerContainerView::togglePlay()
{
    // The player is asked before the flag flips, so listeners to `isPlayingChanged` run after the
    // request. With no player, only the flag and the button change.
    if (const auto& shown = player())
        isPlaying_ ? shown->pause() : shown->play();
    setPlaying(!isPlaying_);
}

void VideoPlayerContainerView::seek()
{
    const auto& shown = player();
    if (!shown)
        return;
    const platform::MediaTime duration = shown->itemInfo().duration;
    const double seconds = duration.isNumeric() ? duration.seconds() : 0;
    // The negated test turns away a NaN length as well as zero and negative ones.
    if (!(seconds > 0))
        return;
    // Time is counted in 600ths of a second: a playhead of 0.25 in a 60-second file gives 0.25 *
    // 60 * 600 = 9000 units, which is 15 seconds.
    shown->seek(platform::MediaTime(std::llround(playhead_ * seconds * 600), 600));
}

void VideoPlayerContainerView::showPlayState()
{
    const char* symbol = isPlaying_ ? "pause.fill" : "play.fill";
    playButton_->setIcon(platform::SymbolIcon::icon(symbol));
    playButton_->setAccessibleName(isPlaying_ ? tr("Pause") : tr("Play"));
}

} // namespace tessaroy::views
