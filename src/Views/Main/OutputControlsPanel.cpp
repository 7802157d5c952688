/*
 * Joins the streaming form to two models: the window state holds platform, server and key, and the
 * streaming model holds the audio choice and the stream's condition. User input is written to the
 * model, and model changes come back through subscriptions, with checks that stop a value from
 * going round in circles. refresh() redraws the audio choices, status texts and button from the
 * streaming model and m_starting. toggleStreaming() is a coroutine that may be entered again while
 * its first call is still waiting; m_starting and m_stoppedDuringStart are how the two calls
 * communicate.
 */
#include "Views/Main/OutputControlsPanel.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Main/MainWindowState.h"
#include "Views/Main/RecordingStatusCard.h"
#include "Views/Main/StreamingPlatformPreset.h"
#include "Views/Style/TahoeDesign.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace tessaroy::views {

using AudioSource = production::StreamingViewModelInterface::AudioSource;

namespace {

QLabel* outputCaption(const QString& text, platform::FontRole role = platform::FontRole::caption)
{
    auto* label = new QLabel(text);
    label->setFont(platform::font(role));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
    return label;
}

// Puts a caption above the control and adds the pair to the form. The returned stack already
// belongs to the form.
QVBoxLayout* field(QVBoxLayout* form, const QString& title, QWidget* control)
{
    auto* stack = new QVBoxLayout;
    stack->setSpacing(4);
    stack->addWidget(outputCaption(title));
    stack->addWidget(control);
    form->addLayout(stack);
    return stack;
}

// Keeps a line edit and a window value the same, in both directions.
void bind(QLineEdit* edit, platform::Published<QString>& value, platform::SubscriptionBag& subscriptions)
{
    edit->setText(value);
    // textEdited fires for the user's typing but not for setText(), so text that comes from the
    // window value is not written back to it. The lambda holds a reference, so the value must
    // outlive the edit.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [&value](const QString& text) { value = text; });
    subscriptions += value.didChange.connect(edit, [edit](const QString& text) {
        // The user's own typing comes back here with the same text. Setting it again would move
        // the cursor to the end, which would disturb an edit in the middle of an address.
        if (edit->text() != text)
            edit->setText(text);
    });
}

} // namespace

// The sign is always printed, and it is that of the value before rounding: 12.34 gives "+12.3 ms"
// and -0.04 gives "-0.0 ms".
QString OutputControlsPanel::avSyncText(double milliseconds)
{
    // QString::asprintf formats in the C locale whatever the process locale is.
    return QString::asprintf("%+.1f ms", milliseconds);
}

// Both audioLevels and recording may be null, and their parts are then left out. The subscriptions
// and the first refresh() stand at the end because refresh() uses the widgets without checking
// that they exist.
OutputControlsPanel::OutputControlsPanel(MainWindowState& state,
    production::StreamingViewModelInterface& streaming, QWidget* audioLevels, QWidget* parent,
    production::RecordingServiceInterface* recording)
    : QWidget(parent)
    , m_state(state)
    , m_streaming(streaming)
{
    setObjectName(QStringLiteral("outputControlsPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(32);
    if (recording)
        column->addWidget(new RecordingStatusCard(*recording, this));
    if (audioLevels) {
        // At its own height: squeezed, the meters lost their captions and their scale.
        auto* meters = new QVBoxLayout;
        meters->setContentsMargins(0, 0, 0, 28);
        meters->addWidget(audioLevels);
        column->addLayout(meters);
    }

    auto* group = new QGroupBox(tr("Live Streaming"));
    group->setObjectName(QStringLiteral("liveStreamingGroup"));
    auto* form = new QVBoxLayout(group);
    form->setSpacing(10);

    m_platform = new QComboBox;
    m_platform->setObjectName(QStringLiteral("platformPicker"));
    m_platform->setAccessibleName(tr("Platform"));
    // The list is filled and the current platform chosen before the signal is connected. Otherwise
    // building the panel would count as a choice, and the preset's address would replace a server
    // typed by hand.
    m_platform->addItems(StreamingPlatformPreset::names());
    m_platform->setCurrentText(m_state.selectedPlatform);
    field(form, tr("Platform"), m_platform);
    connect(m_platform, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        // A name the state already holds came from the state itself through the subscription
        // below. Returning here means that a platform set from elsewhere leaves the server as it
        // is.
        if (name == m_state.selectedPlatform.get())
            return;
        m_state.selectedPlatform = name;
        // A preset without an address leaves the server alone. With one, the new value reaches the
        // server field through bind().
        if (const auto url = StreamingPlatformPreset::ingestURL(name))
            m_state.rtmpURL = *url;
    });
    // Follows a platform set by something other than this picker; after the user's own choice the
    // texts already match and nothing is done.
    m_subscriptions += m_state.selectedPlatform.didChange.connect(this, [this](const QString& name) {
        if (m_platform->currentText() != name)
            m_platform->setCurrentText(name);
    });

    m_server = new QLineEdit;
    m_server->setObjectName(QStringLiteral("serverField"));
    m_server->setAccessibleName(tr("Server"));
    m_server->setPlaceholderText(QStringLiteral("rtmp://server"));
    m_server->setFont(platform::font(platform::FontRole::caption2));
    bind(m_server, m_state.rtmpURL, m_subscriptions);
    field(form, tr("Server"), m_server);

    m_key = new QLineEdit;
    m_key->setObjectName(QStringLiteral("streamKeyField"));
    m_key->setAccessibleName(tr("Stream Key"));
    m_key->setEchoMode(QLineEdit::Password);
    m_key->setPlaceholderText(tr("Stream key"));
    m_key->setFont(platform::font(platform::FontRole::caption2));
    bind(m_key, m_state.streamKey, m_subscriptions);
    field(form, tr("Stream Key"), m_key);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    form->addWidget(divider);

    auto* audio = new QVBoxLayout;
    audio->setSpacing(2);
    // Two a row: four in one row of the inspector cut their texts off.
    auto* segments = new QGridLayout;
    segments->setSpacing(2);
    m_audioSources = new QButtonGroup(this);
    m_audioSources->setExclusive(true);
    int index = 0;
    for (AudioSource source : production::StreamingViewModelInterface::allAudioSources) {
        auto* segment = new QPushButton(production::StreamingViewModelInterface::displayName(source));
        segment->setObjectName(QStringLiteral("audioSourceSegment"));
        segment->setCheckable(true);
        segment->setFont(platform::font(platform::FontRole::caption2));
        // The enum value serves as the button's id, so a click can be cast back to a source and
        // audioSourceButton() can find the segment. The values must be distinct and not -1, which
        // Qt takes as a request to pick an id itself.
        m_audioSources->addButton(segment, static_cast<int>(source));
        // Fills row by row: index 2 goes to row 1, column 0, and index 3 to row 1, column 1.
        segments->addWidget(segment, index / 2, index % 2);
        ++index;
    }
    // idClicked comes from clicks and not from setChecked(), so refresh() can mark a segment
    // without applying the source again. The choice is stored first because
    // applyAudioSourceChange() is not told which source was picked.
    connect(m_audioSources, &QButtonGroup::idClicked, this, [this](int id) {
        m_streaming.selectedAudioSource = static_cast<AudioSource>(id);
        m_streaming.applyAudioSourceChange();
    });
    audio->addLayout(segments);
    // One container for the PiP check box and the offset row, so that refresh() can show or hide
    // them together.
    m_programOptions = new QWidget;
    m_programOptions->setObjectName(QStringLiteral("programAudioOptions"));
    auto* options = new QVBoxLayout(m_programOptions);
    options->setContentsMargins(0, 2, 0, 0);
    options->setSpacing(4);
    m_pipAudio = new QCheckBox(tr("Include PiP Audio"));
    m_pipAudio->setObjectName(QStringLiteral("includePiPAudio"));
    m_pipAudio->setFont(platform::font(platform::FontRole::caption2));
    connect(m_pipAudio, &QCheckBox::toggled, this,
        [this](bool on) { m_streaming.includePiPAudioInProgram = on; });
    options->addWidget(m_pipAudio);
    auto* sync = new QHBoxLayout;
    sync->setSpacing(6);
    sync->addWidget(outputCaption(tr("A/V Sync:"), platform::FontRole::caption2));
    m_offset = outputCaption(QString(), platform::FontRole::caption2);
    m_offset->setObjectName(QStringLiteral("avSyncOffset"));
    m_offset->setToolTip(tr("Positive = video leading audio"));
    sync->addWidget(m_offset);
    sync->addStretch();
    options->addLayout(sync);
    audio->addWidget(m_programOptions);
    form->addLayout(audio);

    m_button = new QPushButton;
    m_button->setObjectName(QStringLiteral("streamButton"));
    m_button->setCursor(Qt::PointingHandCursor);
    // The system font at 13, medium: the body style's face and size.
    QFont buttonFont = platform::font(platform::FontRole::body);
    buttonFont.setWeight(QFont::Medium);
    m_button->setFont(buttonFont);
    // The returned task is dropped and the coroutine runs on by itself, so it may still be waiting
    // when the panel is gone.
    connect(m_button, &QPushButton::clicked, this, [this] { toggleStreaming(); });
    form->addWidget(m_button);

    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("streamError"));
    // The reason comes from the stream, so it is shown literally and any markup in it is not
    // interpreted.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setFont(platform::font(platform::FontRole::caption2));
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(TahoeDesign::SystemColors::red.name()));
    m_error->hide();
    form->addWidget(m_error);

    // Where the stream stands (connecting, live, reconnecting, the error) and its figures.
    m_status = outputCaption(QString(), platform::FontRole::caption2);
    m_status->setObjectName(QStringLiteral("streamStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    form->addWidget(m_status);
    m_statistics = outputCaption(QString(), platform::FontRole::caption2);
    m_statistics->setObjectName(QStringLiteral("streamStatistics"));
    m_statistics->setTextFormat(Qt::PlainText);
    form->addWidget(m_statistics);
    column->addWidget(group);
    column->addStretch();

    // One handler serves all these values: it ignores the value it is given, and refresh() reads
    // the current state afresh.
    const auto follow = [this](const auto&) { refresh(); };
    m_subscriptions += m_streaming.isPublishing.didChange.connect(this, follow);
    m_subscriptions += m_streaming.selectedAudioSource.didChange.connect(this, follow);
    m_subscriptions += m_streaming.includePiPAudioInProgram.didChange.connect(this, follow);
    m_subscriptions += m_streaming.avSyncOffsetMs.didChange.connect(this, follow);
    m_subscriptions += m_streaming.statusMessage.didChange.connect(this, follow);
    m_subscriptions += m_streaming.statisticsText.didChange.connect(this, follow);
    refresh();
}

QAbstractButton* OutputControlsPanel::audioSourceButton(AudioSource source) const
{
    return m_audioSources->button(static_cast<int>(source));
}

// Can be called at any time and repeatedly, since it only brings the widgets in line with the
// current values.
void OutputControlsPanel::refresh()
{
    const AudioSource source = m_streaming.selectedAudioSource;
    // The group is exclusive, so checking this segment unchecks the previous one. A source without
    // a button changes nothing.
    if (QAbstractButton* segment = audioSourceButton(source); segment && !segment->isChecked())
        segment->setChecked(true);
    m_programOptions->setVisible(source == AudioSource::program || source == AudioSource::micAndProgram);
    // Unlike idClicked, toggled also fires for setChecked(), which would write the value back to
    // the model; the comparison avoids needless rounds.
    if (m_pipAudio->isChecked() != m_streaming.includePiPAudioInProgram.get())
        m_pipAudio->setChecked(m_streaming.includePiPAudioInProgram);
    m_offset->setText(avSyncText(m_streaming.avSyncOffsetMs));
    m_status->setText(m_streaming.statusMessage);
    m_status->setAccessibleName(m_status->text());
    // An empty text hides its label, so that it takes no room in the form.
    m_status->setVisible(!m_status->text().isEmpty());
    m_statistics->setText(m_streaming.statisticsText);
    m_statistics->setAccessibleName(m_statistics->text());
    m_statistics->setVisible(!m_statistics->text().isEmpty());

    // A stream still connecting is stopped as one on air is.
    const bool stoppable = m_streaming.isPublishing || m_starting;
    // Text, icon and colour all follow the same flag, so the button shows what the next press will
    // do.
    m_button->setText(stoppable ? tr("Stop Streaming") : tr("Start Streaming"));
    // Told in so many words: assistive tools kept the first text of this button.
    m_button->setAccessibleName(m_button->text());
    m_button->setIconSize(QSize(14, 14));
    m_button->setIcon(QIcon(platform::SymbolIcon::tinted(stoppable ? "stop.circle.fill" : "play.circle.fill",
        m_button->iconSize(), Qt::white, devicePixelRatioF())));
    m_button->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: %1; border-radius: 6px; padding: 8px; }")
            .arg((stoppable ? TahoeDesign::SystemColors::red : TahoeDesign::SystemColors::green).name()));
}

// A stop during a start involves two calls. The first sets m_starting and waits in start(); the
// second press finds it set, marks the stop and calls stop(). When the first call resumes with an
// error, it sees the mark and shows nothing.
QCoro::Task<void> OutputControlsPanel::toggleStreaming()
{
    // The panel may be deleted during a wait. This pointer then reads null, and the stream is
    // reached through a local because it outlives the panel.
    QPointer<OutputControlsPanel> self(this);
    production::StreamingViewModelInterface* streaming = &m_streaming;
    // A press while connecting stops the start: its connect is abandoned, not waited for.
    if (streaming->isPublishing || m_starting) {
        // Set before the wait, since the pending start may resume while stop() is still running.
        // For a stream already on air with no start pending this stores false, so no mark is left
        // for a later start.
        m_stoppedDuringStart = m_starting;
        co_await streaming->stop();
        co_return;
    }
    // Set before start() is awaited, so that a second press stops this start instead of beginning
    // another.
    m_starting = true;
    m_error->hide();
    // m_starting is a plain member that no subscription watches, so the button turns to "Stop
    // Streaming" only through this call.
    refresh();
    // The key goes to the stream as it stands and nowhere else.
    std::expected<void, QString> started = co_await streaming->start(m_state.rtmpURL, m_state.streamKey);
    // No member may be touched before this check, because the panel can have gone while the stream
    // was connecting.
    if (!self)
        co_return;
    m_starting = false;
    // The operator's stop is no failure to report.
    const bool stopped = std::exchange(m_stoppedDuringStart, false);
    // Taking the mark also cleared it, so if the next start fails by itself its reason is shown.
    if (!started && !stopped) {
        m_error->setText(started.error());
        m_error->show();
    }
    // Needed after a failure too: isPublishing may not have changed, and the button would go on
    // offering to stop.
    refresh();
}

} // namespace tessaroy::views
