/*
 * Shows one bus of the switcher in a row of widgets and keeps none of its values except the last
 * play state drawn. An announcement goes to refreshSoon_, which leads to refresh(), and that reads
 * position, duration and play state afresh. A click runs the other way: togglePlay() calls the
 * switcher and leaves the button alone, so the icon changes only when a refresh reads the new
 * state.
 */
#include "Views/Switcher/VJMediaPlaybackControls.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Production/PreviewProgramManager.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tessaroy::views {

VJMediaPlaybackControls::VJMediaPlaybackControls(
    production::PreviewProgramManager& previewProgramManager, bool isPreview, QWidget* parent)
    : QWidget(parent)
    , previewProgramManager_(previewProgramManager)
    , isPreview_(isPreview)
    , progress_(new QProgressBar(this))
    , elapsed_(new QLabel(this))
    , playPause_(new QToolButton(this))
    , total_(new QLabel(this))
    , refreshSoon_(this, [this] { refresh(); })
{
    setObjectName(QStringLiteral("vjMediaPlaybackControls"));
    const QColor tint = busTint();
    // A QWidget subclass paints its style sheet background only with this attribute. The selector
    // below must match the object name, which also keeps the fill off the children.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#vjMediaPlaybackControls { background: rgba(0, 0, 0, 51); border-radius: 4px; }"));

    progress_->setRange(0, progressSteps);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(4);
    progress_->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: %1; }").arg(tint.name()));
    for (QLabel* time : {elapsed_, total_}) {
        time->setFont(platform::font(platform::FontRole::caption2));
        time->setForegroundRole(QPalette::PlaceholderText);
    }
    playPause_->setAutoRaise(true);
    const int symbolSide = platform::font(platform::FontRole::caption).pixelSize();
    playPause_->setIconSize(QSize(symbolSide, symbolSide));
    connect(playPause_, &QToolButton::clicked, this, [this] { togglePlay(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(4);
    column->addWidget(progress_);
    auto* row = new QHBoxLayout;
    row->addWidget(elapsed_);
    row->addStretch();
    row->addWidget(playPause_);
    row->addStretch();
    row->addWidget(total_);
    column->addLayout(row);

    subscriptions_
        += previewProgramManager_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    refresh();
}

QString VJMediaPlaybackControls::formatTime(double seconds)
{
    // Converting a double outside the range of long long is undefined, so such values stop here.
    // The limit becomes 2^63 as a double, one past the largest long long, hence >= and not >.
    if (!std::isfinite(seconds) || std::abs(seconds) >= double(std::numeric_limits<long long>::max()))
        return QStringLiteral("00:00");
    const long long whole = static_cast<long long>(seconds);
    // 125.9 is cut to 125 and reads "02:05". A negative time has a negative remainder, so abs
    // keeps a second minus sign out: -65 reads "-1:05".
    return QStringLiteral("%1:%2")
        .arg(whole / 60, 2, 10, QLatin1Char('0'))
        .arg(std::abs(whole % 60), 2, 10, QLatin1Char('0'));
}

double VJMediaPlaybackControls::progressFraction() const
{
    const double duration = isPreview_ ? previewProgramManager_.previewDuration.get()
                                       : previewProgramManager_.programDuration.get();
    const double current = isPreview_ ? previewProgramManager_.previewCurrentTime.get()
                                      : previewProgramManager_.programCurrentTime.get();
    // A NaN duration fails this test too and gives 0. A position past the end gives more than 1,
    // which refresh() clamps.
    return duration > 0 ? current / duration : 0;
}

QColor VJMediaPlaybackControls::busTint() const
{
    return isPreview_ ? TahoeDesign::Colors::preview : TahoeDesign::Colors::program;
}

bool VJMediaPlaybackControls::isPlaying() const
{
    return isPreview_ ? previewProgramManager_.isPreviewPlaying.get()
                      : previewProgramManager_.isProgramPlaying.get();
}

void VJMediaPlaybackControls::togglePlay()
{
    if (isPreview_)
        isPlaying() ? previewProgramManager_.pausePreview() : previewProgramManager_.playPreview();
    else
        isPlaying() ? previewProgramManager_.pauseProgram() : previewProgramManager_.playProgram();
}

void VJMediaPlaybackControls::refresh()
{
    const double fraction = progressFraction();
    // clamp passes NaN through and lround has no defined result for it, hence the check first. A
    // fraction of 0.25 sets step 250, and 1.3 sets 1000.
    progress_->setValue(
        std::isfinite(fraction) ? int(std::lround(std::clamp(fraction, 0.0, 1.0) * progressSteps)) : 0);
    elapsed_->setText(formatTime(isPreview_ ? previewProgramManager_.previewCurrentTime.get()
                                            : previewProgramManager_.programCurrentTime.get()));
    total_->setText(formatTime(isPreview_ ? previewProgramManager_.previewDuration.get()
                                          : previewProgramManager_.programDuration.get()));
    const bool playing = isPlaying();
    // An empty optional equals neither true nor false, so the first call sets the icon. Later
    // calls stop here unless the state flipped, so anything needed on every refresh belongs above.
    if (std::exchange(shownPlaying_, playing) == playing)
        return;
    playPause_->setIcon(platform::SymbolIcon::tinted(
        playing ? "pause.fill" : "play.fill", playPause_->iconSize(), busTint(), devicePixelRatioF()));
    playPause_->setAccessibleName(playing ? tr("Pause") : tr("Play"));
}

} // namespace tessaroy::views
