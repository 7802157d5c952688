/*
 * Binds a row of widgets to one bus of the switcher, chosen once by isPreview_. User input goes
 * through the setters and seek methods, which write the bus's published values or call its
 * operations, and hand volume, mute and rate to the player if there is one. In the other
 * direction, switcher announcements queue a refresh() that copies the bus's values into the
 * widgets with their signals blocked, so showing a value never writes it back.
 */
#include "Views/Monitor/ComprehensiveMediaControls.h"

#include "Platform/Ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaroy::views {

namespace {

QToolButton* symbolButton(QWidget* parent, const char* symbol, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setIcon(platform::SymbolIcon::icon(symbol));
    button->setObjectName(name);
    button->setAccessibleName(name);
    button->setToolTip(name);
    return button;
}

} // namespace

QString ComprehensiveMediaControls::formatTime(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return QStringLiteral("0:00");
    // Rounding comes before the split into minutes and seconds, so 59.6 becomes 60 and reads
    // "1:00", not "0:60"; 125.5 becomes 126 and reads "2:06".
    const double rounded = std::round(seconds);
    // From this value up the number no longer fits a signed 64-bit integer, and the cast below
    // would be undefined.
    if (rounded >= 9.2233720368547758e18)
        return QStringLiteral("0:00");
    const auto total = static_cast<std::int64_t>(rounded);
    return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

QString ComprehensiveMediaControls::rateText(float rate)
{
    // Three significant digits drop a trailing ".0", so whole rates get it back: 2.0 gives "2" and
    // then "2.0x", while 1.25 gives "1.25x".
    return QString::number(double(rate), 'g', 3)
        + (rate == std::floor(rate) ? QStringLiteral(".0x") : QStringLiteral("x"));
}

ComprehensiveMediaControls::ComprehensiveMediaControls(
    production::PreviewProgramManager& switcher, bool isPreview, QWidget* parent)
    : QWidget(parent)
    , switcher_(switcher)
    , isPreview_(isPreview)
    , refreshSoon_(this, [this] { refresh(); })
{
    setObjectName(isPreview ? QStringLiteral("previewTransport") : QStringLiteral("programTransport"));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);

    auto* transport = new QHBoxLayout;
    transport->setSpacing(10);
    auto* back = symbolButton(this, "backward.frame.fill", QStringLiteral("Step Back"));
    playPause_ = symbolButton(this, "play.fill", QStringLiteral("Play"));
    auto* stop = symbolButton(this, "stop.fill", QStringLiteral("Stop"));
    auto* forward = symbolButton(this, "forward.frame.fill", QStringLiteral("Step Forward"));
    loop_ = symbolButton(this, "repeat", QStringLiteral("Loop"));
    mute_ = symbolButton(this, "speaker.slash.fill", QStringLiteral("Mute"));
    loop_->setCheckable(true);
    mute_->setCheckable(true);
    for (QWidget* control : {static_cast<QWidget*>(back), static_cast<QWidget*>(playPause_),
             static_cast<QWidget*>(stop), static_cast<QWidget*>(forward)})
        transport->addWidget(control);
    transport->addStretch();
    transport->addWidget(loop_);
    transport->addWidget(mute_);
    rows->addLayout(transport);

    connect(back, &QToolButton::clicked, this,
        [this] { isPreview_ ? switcher_.stepPreviewBackward() : switcher_.stepProgramBackward(); });
    connect(forward, &QToolButton::clicked, this,
        [this] { isPreview_ ? switcher_.stepPreviewForward() : switcher_.stepProgramForward(); });
    connect(stop, &QToolButton::clicked, this,
        [this] { isPreview_ ? switcher_.stopPreview() : switcher_.stopProgram(); });
    // The state is read at the click, not from the icon, which may lag by one queued refresh.
    connect(playPause_, &QToolButton::clicked, this, [this] {
        if (isPlaying())
            isPreview_ ? switcher_.pausePreview() : switcher_.pauseProgram();
        else
            isPreview_ ? switcher_.playPreview() : switcher_.playProgram();
    });
    connect(loop_, &QToolButton::toggled, this, [this](bool on) { setLoop(on); });
    connect(mute_, &QToolButton::toggled, this, [this](bool on) { setMuted(on); });

    auto* seekRow = new QHBoxLayout;
    seekRow->setSpacing(8);
    position_ = new QLabel(this);
    position_->setObjectName(QStringLiteral("positionText"));
    duration_ = new QLabel(this);
    duration_->setObjectName(QStringLiteral("durationText"));
    seek_ = new QSlider(Qt::Horizontal, this);
    seek_->setObjectName(QStringLiteral("seekSlider"));
    seekRow->addWidget(position_);
    seekRow->addWidget(seek_, 1);
    seekRow->addWidget(duration_);
    rows->addLayout(seekRow);
    connect(seek_, &QSlider::sliderPressed, this, [this] { beginSeek(); });
    // Outside a gesture a value change is ignored, so only a drag is followed here; at 10 steps a
    // second, value 125 means 12.5 seconds.
    connect(seek_, &QSlider::valueChanged, this, [this](int value) {
        if (isSeeking_)
            moveSeek(double(value) / sliderStepsPerSecond);
    });
    connect(seek_, &QSlider::sliderReleased, this, [this] { endSeek(); });
    // A click on the track jumps there: one seek, without a press on the thumb.
    connect(seek_, &QSlider::actionTriggered, this, [this](int action) {
        // Drag moves also arrive as actions but belong to the press and release handlers; taking
        // them here would send a seek for every movement.
        if (isSeeking_ || action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderNoAction)
            return;
        beginSeek();
        // Qt emits actionTriggered after moving sliderPosition but before updating value(), so
        // value() would still give the old place.
        moveSeek(double(seek_->sliderPosition()) / sliderStepsPerSecond);
        endSeek();
    });

    auto* levels = new QHBoxLayout;
    levels->setSpacing(8);
    volume_ = new QSlider(Qt::Horizontal, this);
    volume_->setObjectName(QStringLiteral("volumeSlider"));
    volume_->setRange(0, 100);
    volume_->setMinimumWidth(60);
    connect(volume_, &QSlider::valueChanged, this, [this](int value) { setVolume(value / 100.0); });
    levels->addWidget(volume_);
    levels->addStretch();
    rateGroup_ = new QButtonGroup(this);
    rateGroup_->setExclusive(true);
    auto* rateRow = new QHBoxLayout;
    rateRow->setSpacing(0);
    for (std::size_t index = 0; index < rates.size(); ++index) {
        auto* segment = new QPushButton(rateText(rates[index]), this);
        segment->setCheckable(true);
        // As narrow as its text allows, so the bar fits beside a monitor as well as under one.
        segment->setMinimumWidth(segment->fontMetrics().horizontalAdvance(segment->text()) + 12);
        // The id is the index into rates; the click handler and refresh() both rely on that match.
        rateGroup_->addButton(segment, int(index));
        rateRow->addWidget(segment);
    }
    // idClicked comes from user clicks only, so the setChecked() calls in refresh() do not set a
    // rate.
    connect(rateGroup_, &QButtonGroup::idClicked, this,
        [this](int index) { setRate(rates[std::size_t(index)]); });
    levels->addLayout(rateRow);
    rows->addLayout(levels);

    // Announcements of one turn become one look at the bus on the next.
    subscriptions_ += switcher_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    // Mute and rate set anywhere reach this bus's player.
    subscriptions_ += bus(switcher_.previewMuted, switcher_.programMuted)
                          .didChange.connect(this, [this](const bool& muted) { applyMuteToPlayer(muted); });
    // A rate set while the bus is not playing is not passed to the player here.
    subscriptions_ += bus(switcher_.previewRate, switcher_.programRate)
                          .didChange.connect(this, [this](const float& rate) {
                              if (isPlaying() && player())
                                  player()->setRate(rate);
                          });
    refresh();
}

// Looked up on every call and not kept, so a player swapped on the bus is the one reached next. It
// may be null, and each caller tests for that.
const std::shared_ptr<platform::MediaPlayer>& ComprehensiveMediaControls::player() const
{
    return isPreview_ ? switcher_.previewPlayer.get() : switcher_.programPlayer.get();
}

bool ComprehensiveMediaControls::isPlaying() const
{
    return isPreview_ ? switcher_.isPreviewPlaying.get() : switcher_.isProgramPlaying.get();
}

void ComprehensiveMediaControls::applyMuteToPlayer(bool muted)
{
    // Muting silences the player but leaves the bus's stored volume alone, which is how unmuting
    // finds the level again: stored 0.7 goes to 0 and back to 0.7.
    if (player())
        player()->setVolume(muted ? 0.0f : bus(switcher_.previewVolume, switcher_.programVolume).get());
}

void ComprehensiveMediaControls::setLoop(bool loop)
{
    bus(switcher_.previewLoopEnabled, switcher_.programLoopEnabled) = loop;
}

void ComprehensiveMediaControls::setMuted(bool muted)
{
    bus(switcher_.previewMuted, switcher_.programMuted) = muted;
    applyMuteToPlayer(muted);
}

void ComprehensiveMediaControls::setVolume(double volume)
{
    // Limited to 0 through 1 before it is stored, so the bus and the player get the same value:
    // 1.4 becomes 1.
    const float limited = float(std::min(std::max(volume, 0.0), 1.0));
    bus(switcher_.previewVolume, switcher_.programVolume) = limited;
    // While muted the new level is only stored; applyMuteToPlayer() hands it over when the mute
    // ends.
    if (!bus(switcher_.previewMuted, switcher_.programMuted).get() && player())
        player()->setVolume(limited);
}

void ComprehensiveMediaControls::setRate(double rate)
{
    bus(switcher_.previewRate, switcher_.programRate) = float(rate);
    if (isPlaying() && player())
        player()->setRate(float(rate));
}

void ComprehensiveMediaControls::beginSeek()
{
    isSeeking_ = true;
}

void ComprehensiveMediaControls::moveSeek(double seconds)
{
    // Moving changes only what is shown; the switcher is not asked to seek until endSeek().
    seekTime_ = seconds;
    refresh();
}

void ComprehensiveMediaControls::endSeek()
{
    // Without a gesture under way there is nothing to send, so a second call does not seek again.
    if (!isSeeking_)
        return;
    // Cleared before the refresh below, so the position text goes back to the bus's own time.
    isSeeking_ = false;
    isPreview_ ? switcher_.seekPreview(seekTime_) : switcher_.seekProgram(seekTime_);
    refresh();
}

void ComprehensiveMediaControls::refresh()
{
    const double current
        = isPreview_ ? switcher_.previewCurrentTime.get() : switcher_.programCurrentTime.get();
    const double duration = isPreview_ ? switcher_.previewDuration.get() : switcher_.programDuration.get();
    const double shown = isSeeking_ ? seekTime_ : current;
    const auto setText = [](QLabel* label, const QString& text) {
        if (label->text() != text)
            label->setText(text);
    };
    setText(position_, formatTime(shown));
    setText(duration_, formatTime(duration));
    {
        const QSignalBlocker blocker(seek_);
        // The duration and the time come from the file, so any double may arrive: each is clamped to
        // the slider's int range before it is converted.
        const double steps = std::ceil(std::max(duration, 0.001) * sliderStepsPerSecond);
        // NaN passes through both max() and clamp(), so it needs its own test before the cast; an
        // infinite duration ends at the largest int.
        const int maximum
            = std::isnan(steps) ? 1 : int(std::clamp(steps, 1.0, double(std::numeric_limits<int>::max())));
        if (seek_->maximum() != maximum)
            seek_->setMaximum(maximum);
        // While the thumb is held the pointer owns it; setting the value from here would pull it
        // away during playback.
        if (!seek_->isSliderDown()) {
            const double position
                = std::isfinite(shown) ? std::clamp(shown * sliderStepsPerSecond, 0.0, double(maximum)) : 0.0;
            const int value = int(std::lround(position));
            if (seek_->value() != value)
                seek_->setValue(value);
        }
    }
    const bool playing = isPlaying();
    const QString playName = playing ? QStringLiteral("Pause") : QStringLiteral("Play");
    // The object name doubles as the record of the state shown, so the icon and texts are replaced
    // only when play and pause swap, not on every position update.
    if (playPause_->objectName() != playName) {
        playPause_->setIcon(platform::SymbolIcon::icon(playing ? "pause.fill" : "play.fill"));
        playPause_->setObjectName(playName);
        playPause_->setAccessibleName(playName);
        playPause_->setToolTip(playName);
    }
    const QSignalBlocker loopBlocker(loop_);
    loop_->setChecked(bus(switcher_.previewLoopEnabled, switcher_.programLoopEnabled).get());
    const QSignalBlocker muteBlocker(mute_);
    mute_->setChecked(bus(switcher_.previewMuted, switcher_.programMuted).get());
    // The slider holds whole percent. Unblocked, a stored volume of 0.256 would show as 26 and
    // come back through setVolume() as 0.26.
    const QSignalBlocker volumeBlocker(volume_);
    volume_->setValue(int(std::lround(bus(switcher_.previewVolume, switcher_.programVolume).get() * 100)));
    const float rate = bus(switcher_.previewRate, switcher_.programRate).get();
    const QSignalBlocker rateBlocker(rateGroup_);
    // An exclusive group refuses to uncheck its checked button. Lifting that for the loop lets a
    // rate outside the list, such as 0.75, leave every segment unchecked.
    rateGroup_->setExclusive(false);
    for (std::size_t index = 0; index < rates.size(); ++index)
        rateGroup_->button(int(index))->setChecked(rates[index] == rate);
    rateGroup_->setExclusive(true);
}

} // namespace tessaroy::views
