/*
 * Drives three level meters from the program mix by polling. Showing the panel starts a repeating
 * timer and joins the program stream; each tick drains that stream, reduces the newest block to
 * RMS and peak values, blends the peaks with the reading shown before, and passes the result to
 * display(). The last reading in audioLevels_ is thus both what the meters show and the memory
 * behind the held peaks. Joining is asynchronous, so a generation counter and the joining_ flag
 * keep a late join from undoing a stop. Set isMonitoring_ and pollsSinceBlock_ before calling
 * display(), which reads both.
 */
#include "Views/Switcher/AudioLevelPanel.h"

#include "Production/UnifiedProductionManager.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Style/TahoeDesign.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tessaroy::views {

namespace {

float clamp01(float value)
{
    return std::max(0.0f, std::min(1.0f, value));
}

// Builds one meter's reading: the peak jumps up at once with a louder block and otherwise falls to
// 95 % of the value held before. With 0.8 held and a new peak of 0.5, it shows 0.76.
AudioChannelLevel channel(float rms, float newPeak, float previousPeak)
{
    // The clip flag is taken from this value before clamping, but the clamped peak is what the
    // next reading decays from. A peak of 1.5 is stored as 1, so a quiet next block gives 0.95,
    // below 0.98, and the flag clears at once.
    const float held = std::max(newPeak, previousPeak * AudioLevelPanel::peakDecay);
    return {clamp01(rms), clamp01(held), held > AudioLevelPanel::clipThreshold};
}

} // namespace

AudioLevelPanel::AudioLevelPanel(
    production::UnifiedProductionManager& productionManager, platform::Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , productionManager_(productionManager)
    , scheduler_(scheduler)
{
    setObjectName(QStringLiteral("audioLevelPanel"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 12, 8);
    auto* title = new QLabel(QStringLiteral("Audio Levels"), this);
    QFont titleFont = platform::font(platform::FontRole::body);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    header->addWidget(title);
    header->addStretch();
    toggle_ = new QToolButton(this);
    toggle_->setObjectName(QStringLiteral("monitoringToggle"));
    toggle_->setAutoRaise(true);
    connect(toggle_, &QToolButton::clicked, this, [this] { toggleMonitoring(); });
    header->addWidget(toggle_);
    column->addLayout(header);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    auto* meters = new QVBoxLayout;
    meters->setContentsMargins(16, 12, 16, 12);
    meters->setSpacing(12);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(20);
    // The order matters: display() addresses the meters by index, as left, right and program.
    meters_ = {new AudioLevelMeter(QStringLiteral("LEFT"), this),
        new AudioLevelMeter(QStringLiteral("RIGHT"), this),
        new AudioLevelMeter(QStringLiteral("PROGRAM"), this)};
    pair->addWidget(meters_[0]);
    pair->addWidget(meters_[1]);
    meters->addLayout(pair);
    auto* programDivider = new QFrame(this);
    programDivider->setFrameShape(QFrame::HLine);
    meters->addWidget(programDivider);
    meters->addWidget(meters_[2]);
    noAudio_ = new QLabel(QStringLiteral("No audio"), this);
    noAudio_->setObjectName(QStringLiteral("noAudioLabel"));
    noAudio_->setAccessibleName(noAudio_->text());
    noAudio_->setAlignment(Qt::AlignHCenter);
    noAudio_->setForegroundRole(QPalette::PlaceholderText);
    meters->addWidget(noAudio_);
    meters->addStretch();
    column->addLayout(meters);
    // Must come last, as display() uses the meters, the label and the button made above. It also
    // gives the button its first icon and tooltip; the timer waits for the first show.
    display(AudioLevelData::silent());
}

AudioLevelPanel::Levels AudioLevelPanel::computeLevels(
    std::span<const float> samples, int frames, int channels)
{
    // A channel count of zero or less is taken as one, which keeps the division below valid.
    const std::size_t k = std::size_t(std::max(1, channels));
    // A block that claims more frames than it holds is read as far as it goes.
    const std::size_t held = samples.size() / k;
    // Ten samples in two channels hold 5 frames, so a claim of 8 frames reads 5. A negative claim
    // reads none.
    const std::size_t count = std::min(std::size_t(std::max(frames, 0)), held);
    float leftPeak = 0, rightPeak = 0;
    double leftSum = 0, rightSum = 0, programSum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float l = samples[i * k];
        const float r = k >= 2 ? samples[i * k + 1] : l;
        leftPeak = std::max(leftPeak, std::abs(l));
        rightPeak = std::max(rightPeak, std::abs(r));
        leftSum += double(l * l);
        rightSum += double(r * r);
        // Program is the mean of the two channels' energies, not of their samples, so channels in
        // opposite phase do not cancel out. With l = 0.8 and r = 0 this adds 0.32, an RMS of about
        // 0.57.
        programSum += double((l * l + r * r) * 0.5f);
    }
    // With no frames the sums are zero, and dividing by 1 gives zero levels instead of NaN.
    const double n = double(std::max<std::size_t>(count, 1));
    return {float(std::sqrt(leftSum / n)), float(std::sqrt(rightSum / n)), float(std::sqrt(programSum / n)),
        leftPeak, rightPeak, std::max(leftPeak, rightPeak)};
}

// Each channel decays from its own previous peak. pollAudio() calls this just for polls that found
// a block, so held peaks stand still between blocks.
AudioLevelData AudioLevelPanel::nextReading(const Levels& levels, const AudioLevelData& previous)
{
    return {channel(levels.leftRMS, levels.leftPeak, previous.left.peak),
        channel(levels.rightRMS, levels.rightPeak, previous.right.peak),
        channel(levels.programRMS, levels.programPeak, previous.program.peak)};
}

void AudioLevelPanel::startMonitoring()
{
    isMonitoring_ = true;
    // The interval is cut to whole nanoseconds: 1/60 s becomes 16,666,666 ns.
    timer_ = scheduler_.scheduleRepeating(
        std::chrono::nanoseconds(std::int64_t(pollIntervalSeconds * 1e9)), [this] { pollAudio(); });
    // A stream already held or a join under way is kept; a second join would make the first one's
    // result stale.
    if (!program_ && !joining_)
        listenToProgram();
    display(audioLevels_);
}

void AudioLevelPanel::stopMonitoring()
{
    isMonitoring_ = false;
    timer_.cancel();
    // Let go of the reader: the engine forgets a dropped one, so nothing piles up while off.
    program_.reset();
    // Outdates a join still waiting for its stream, which then drops the stream when it resumes.
    // Clearing joining_ as well lets an immediate restart ask for a new join.
    ++listenGeneration_;
    joining_ = false;
    // Counts as silence from now on, so a restart shows "No audio" until a block arrives. The
    // silent reading below also wipes the held peaks.
    pollsSinceBlock_ = pollsWithoutAudio;
    display(AudioLevelData::silent());
}

void AudioLevelPanel::toggleMonitoring()
{
    isMonitoring_ ? stopMonitoring() : startMonitoring();
}

// Runs detached from its callers, which do not await it; until it finishes, program_ stays empty
// and polls find no block.
QCoro::Task<void> AudioLevelPanel::listenToProgram()
{
    // The panel can be destroyed while the join is pending. The guarded pointer then reads null,
    // and no member may be touched before it is checked.
    QPointer<AudioLevelPanel> self(this);
    const std::uint64_t generation = ++listenGeneration_;
    joining_ = true;
    const std::shared_ptr<audio::AudioEngine> engine = productionManager_.audioEngine();
    // Joins rather than opens anew, so the program audio and its other readers keep their streams.
    audio::AudioEngine::ResultStream stream
        = co_await engine->joinAudioStream(production::UnifiedProductionManager::programStreamKey);
    // Start, stop and start again move the counter to 1, 2 and 3. The first join resumes, finds 3
    // instead of 1 and leaves joining_ alone, since that flag now belongs to the third.
    if (!self || generation != listenGeneration_)
        co_return;
    joining_ = false;
    program_ = std::move(stream);
}

std::optional<audio::AudioSampleBuffer> AudioLevelPanel::takeNewestBlock()
{
    std::optional<audio::AudioSampleBuffer> newest;
    if (!program_)
        return newest;
    // Drains the whole queue so no backlog builds up and the meters show the latest sound. Results
    // without frames are skipped and do not replace a real block found earlier.
    while (std::optional<audio::AudioProcessingResult> result = program_->tryReceive())
        if (result->outputBuffer && result->outputBuffer->frameCount() > 0)
            newest = std::move(result->outputBuffer);
    // A reopened source ends this stream; the next poll joins the new one.
    if (program_->isFinished() && program_->size() == 0) {
        // The finished stream must go first, so that program_ is empty while the new join is
        // pending. A block drained just before the end is still returned below.
        program_.reset();
        listenToProgram();
    }
    return newest;
}

void AudioLevelPanel::pollAudio()
{
    // A poll that comes while monitoring is off must not bring a reading back.
    if (!isMonitoring_)
        return;
    const std::optional<audio::AudioSampleBuffer> block = takeNewestBlock();
    if (!block) {
        // The last block stays on the meters between blocks; once none come, they say so.
        pollsSinceBlock_ = std::min(pollsSinceBlock_ + 1, pollsWithoutAudio);
        // Once the count reaches 15 the silent reading replaces audioLevels_ too, so the first
        // block after a gap starts its peaks afresh.
        display(hasProgramAudio() ? audioLevels_ : AudioLevelData::silent());
        return;
    }
    // Reset before display(), which would otherwise still treat the meters as without audio after
    // a gap.
    pollsSinceBlock_ = 0;
    const std::vector<float> samples = block->interleavedFloats();
    display(
        nextReading(computeLevels(samples, block->frameCount(), block->effectiveDescription().channelCount),
            audioLevels_));
}

void AudioLevelPanel::display(const AudioLevelData& levels)
{
    // The argument may be audioLevels_ itself, when a caller just wants the widgets brought up to
    // date.
    audioLevels_ = levels;
    meters_[0]->setLevel(levels.left);
    meters_[1]->setLevel(levels.right);
    meters_[2]->setLevel(levels.program);
    const bool sounding = isMonitoring_ && hasProgramAudio();
    for (AudioLevelMeter* meter : meters_)
        meter->setHasAudio(sounding);
    noAudio_->setVisible(isMonitoring_ && !sounding);
    const QString tip
        = isMonitoring_ ? QStringLiteral("Stop monitoring") : QStringLiteral("Start monitoring");
    // The tooltip doubles as the record of the state last drawn, so the icon is not tinted anew 60
    // times a second. It starts empty, which makes the first call draw.
    if (toggle_->toolTip() != tip) {
        toggle_->setToolTip(tip);
        toggle_->setAccessibleName(tip);
        constexpr QSize symbol(12, 12);
        toggle_->setIconSize(symbol);
        toggle_->setIcon(QIcon(
            platform::SymbolIcon::tinted(isMonitoring_ ? "speaker.wave.3.fill" : "speaker.slash.fill", symbol,
                isMonitoring_ ? TahoeDesign::SystemColors::green : palette().color(QPalette::PlaceholderText),
                devicePixelRatioF())));
    }
}

// Each show turns monitoring on, even when the button had switched it off before the panel was
// hidden.
void AudioLevelPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startMonitoring();
}

void AudioLevelPanel::hideEvent(QHideEvent* event)
{
    stopMonitoring();
    QWidget::hideEvent(event);
}

} // namespace tessaroy::views
