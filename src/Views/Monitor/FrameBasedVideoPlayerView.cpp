#include "Views/Monitor/FrameBasedVideoPlayerView.h"

#include "Platform/Log/Console.h"
#include "Platform/Ui/FontRole.h"
#include "Views/Monitor/FrameObserverLog.h"
#include "Views/Monitor/MediaItemView.h"
#include "Views/Style/TahoeDesign.h"

#include <QGridLayout>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace tessaroy::views {

namespace {

QLabel* line(QWidget* parent, platform::FontRole role, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setFont(platform::font(role));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return label;
}

} // namespace

FrameBasedVideoPlayerView::FrameBasedVideoPlayerView(std::shared_ptr<platform::MediaPlayer> player,
    bool isPreview, VideoFrameObserver::FrameProcessor frameProcessor, QWidget* parent,
    video::DisplayLinkHub& displayLink)
    : QWidget(parent)
    , isPreview_(isPreview)
    , picture_(new CustomVideoPlayerView(
          std::move(player), this, isPreview, std::move(frameProcessor), displayLink))
    , placeholder_(new QWidget(this))
{
    setObjectName(QStringLiteral("frameBasedVideoPlayerView"));
    placeholder_->setAutoFillBackground(true);
    QPalette black = placeholder_->palette();
    black.setColor(QPalette::Window, Qt::black);
    placeholder_->setPalette(black);

    auto* column = new QVBoxLayout(placeholder_);
    column->setSpacing(8);
    column->addStretch();
    auto* spinner = new QProgressBar(placeholder_);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(48, 6);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    loading_ = line(placeholder_, platform::FontRole::caption, Qt::white);
    loading_->setText(isPreview_ ? tr("Loading Preview Media...") : tr("Loading Program Media..."));
    status_ = line(placeholder_, platform::FontRole::caption2, TahoeDesign::SystemColors::gray);
    time_ = line(placeholder_, platform::FontRole::caption2, TahoeDesign::SystemColors::gray);
    outputs_ = line(placeholder_, platform::FontRole::caption2, TahoeDesign::SystemColors::orange);
    asset_ = line(placeholder_, platform::FontRole::caption2, TahoeDesign::SystemColors::orange);
    // The file's path on one line, cut at the end.
    asset_->setWordWrap(false);
    asset_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    for (QLabel* label : {loading_, status_, time_, outputs_, asset_})
        column->addWidget(label);
    column->addStretch();

    auto* stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(picture_, 0, 0);
    stack->addWidget(placeholder_, 0, 0);
    connect(picture_, &CustomVideoPlayerView::hasFrameChanged, this, [this] { refreshPlaceholder(); });
    observePlayer();
}

void FrameBasedVideoPlayerView::setPlayer(std::shared_ptr<platform::MediaPlayer> player)
{
    if (player == picture_->player())
        return;
    picture_->setPlayer(std::move(player));
    observePlayer();
}

bool FrameBasedVideoPlayerView::isShowingPlaceholder() const
{
    return !placeholder_->isHidden();
}

QStringList FrameBasedVideoPlayerView::placeholderLines() const
{
    QStringList shown;
    if (!isShowingPlaceholder())
        return shown;
    for (const QLabel* label : {loading_, status_, time_, outputs_, asset_})
        if (!label->isHidden())
            shown << label->text();
    return shown;
}

QString FrameBasedVideoPlayerView::formatTime(double seconds)
{
    // An indefinite time has no minutes to show.
    return std::isfinite(seconds) ? MediaItemView::formatDuration(seconds) : QStringLiteral("-:--");
}

void FrameBasedVideoPlayerView::observePlayer()
{
    statusChanges_.cancel();
    if (const auto& player = picture_->player())
        statusChanges_ = player->statusChanged.connect(
            this, [this](platform::MediaPlayerStatus) { refreshPlaceholder(); });
    refreshPlaceholder();
}

void FrameBasedVideoPlayerView::refreshPlaceholder()
{
    placeholder_->setVisible(!picture_->hasFrame());
    const std::shared_ptr<platform::MediaPlayer>& player = picture_->player();
    const bool unknown = player && player->status() == platform::MediaPlayerStatus::unknown;
    status_->setVisible(bool(player));
    time_->setVisible(bool(player));
    outputs_->setVisible(unknown);
    asset_->setVisible(unknown);
    if (!player)
        return;
    status_->setText(QStringLiteral("Status: ") + playerStatusText(player->status()));
    time_->setText(QStringLiteral("Time: ") + formatTime(player->currentTime().seconds()));
    // The player has one video output, which its observer reads.
    outputs_->setText(QStringLiteral("Outputs: 1"));
    asset_->setText(QStringLiteral("Asset: ") + QString::fromStdString(player->path()));
}

void FrameBasedVideoPlayerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    platform::console(QStringLiteral("🎬 FrameBasedVideoPlayerView (")
        + (isPreview_ ? QStringLiteral("PREVIEW") : QStringLiteral("PROGRAM"))
        + QStringLiteral("): View appeared"));
    refreshPlaceholder();
}

} // namespace tessaroy::views
