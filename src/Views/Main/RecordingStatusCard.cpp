/*
 * Shows what went wrong with recordings: dropped and repeated picture counts, the latest failure
 * and a row for each interrupted recording. Every watched property leads to the same refresh(),
 * which reads the whole state again, rebuilds the rows and hides the card when there is nothing to
 * tell. The buttons only call the recording service or the file manager; the card changes when the
 * service's properties do.
 */
#include "Views/Main/RecordingStatusCard.h"

#include "Platform/Files/FileManagerReveal.h"
#include "Platform/Ui/FontRole.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// Plain text keeps file names and error messages from being read as markup, and wrapping lets long
// ones fit a narrow card. The label gets its parent from the layout it is added to.
QLabel* cardLabel(const QString& objectName, platform::FontRole role)
{
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(platform::font(role));
    return label;
}

QPushButton* cardButton(const QString& objectName, const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    return button;
}

} // namespace

// One picture has its own wording; 0 takes the plural, though refresh() hides the label then.
QString RecordingStatusCard::droppedText(std::uint64_t pictures)
{
    return pictures == 1 ? tr("1 picture dropped") : tr("%1 pictures dropped").arg(pictures);
}

QString RecordingStatusCard::repeatedText(std::uint64_t pictures)
{
    return pictures == 1 ? tr("1 picture repeated") : tr("%1 pictures repeated").arg(pictures);
}

// The switch has no default, so a compiler can warn when a new state lacks a text. A value outside
// the named states gives an empty string.
QString RecordingStatusCard::interruptedStateText(production::InterruptedRecording::State state)
{
    switch (state) {
    case production::InterruptedRecording::State::rewriting:
        return tr("Rewriting into the ordinary form…");
    case production::InterruptedRecording::State::rewritten:
        return tr("Rewritten into the ordinary form.");
    case production::InterruptedRecording::State::keptAsRecorded:
        return tr("Could not be rewritten; kept as recorded. It plays up to where it was cut off.");
    }
    return {};
}

RecordingStatusCard::RecordingStatusCard(production::RecordingServiceInterface& recording, QWidget* parent)
    : QWidget(parent)
    , m_recording(recording)
    , m_dropped(cardLabel(QStringLiteral("recordingDroppedFrames"), platform::FontRole::caption))
    , m_repeated(cardLabel(QStringLiteral("recordingRepeatedFrames"), platform::FontRole::caption))
    , m_failure(new QWidget)
    , m_failureTitle(cardLabel(QStringLiteral("recordingFailureTitle"), platform::FontRole::headline))
    , m_failureMessage(cardLabel(QStringLiteral("recordingFailureMessage"), platform::FontRole::caption))
    , m_failureReason(cardLabel(QStringLiteral("recordingFailureReason"), platform::FontRole::caption))
    , m_interrupted(new QVBoxLayout)
{
    setObjectName(QStringLiteral("recordingStatusCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_dropped);
    column->addWidget(m_repeated);

    // The failure's labels and its button share one container, so a single setVisible shows or
    // hides them together.
    auto* failure = new QVBoxLayout(m_failure);
    failure->setContentsMargins(0, 0, 0, 0);
    failure->addWidget(m_failureTitle);
    failure->addWidget(m_failureMessage);
    failure->addWidget(m_failureReason);
    auto* dismiss = cardButton(QStringLiteral("dismissRecordingFailureButton"), tr("Dismiss"));
    connect(dismiss, &QPushButton::clicked, this, [this] { m_recording.dismissFailure(); });
    failure->addWidget(dismiss, 0, Qt::AlignLeft);
    column->addWidget(m_failure);
    column->addLayout(m_interrupted);

    m_subscriptions += m_recording.failure.didChange.connect(this, [this](const auto&) { refresh(); });
    m_subscriptions
        += m_recording.ticksWithoutPicture.didChange.connect(this, [this](const auto&) { refresh(); });
    m_subscriptions
        += m_recording.repeatedVideoFrames.didChange.connect(this, [this](const auto&) { refresh(); });
    m_subscriptions += m_recording.isRecording.didChange.connect(this, [this](const auto&) { refresh(); });
    m_subscriptions
        += m_recording.interruptedRecordings.didChange.connect(this, [this](const auto&) { refresh(); });
    // The connections answer later changes; this call shows what the service already holds when
    // the card is made.
    refresh();
}

// Safe to call at any time and any number of times, since nothing is added to what an earlier call
// left. A change in a counter alone also replaces the interrupted rows, so no state may be kept in
// those widgets.
void RecordingStatusCard::refresh()
{
    const std::uint64_t dropped = m_recording.ticksWithoutPicture;
    m_dropped->setText(droppedText(dropped));
    m_dropped->setVisible(dropped > 0);
    const std::uint64_t repeated = m_recording.repeatedVideoFrames;
    m_repeated->setText(repeatedText(repeated));
    m_repeated->setVisible(repeated > 0);

    const std::optional<production::RecordingFailure>& failure = m_recording.failure.get();
    m_failure->setVisible(bool(failure));
    // Without a failure the old texts stay in the labels, unseen because their container is
    // hidden.
    if (failure) {
        m_failureTitle->setText(failure->title);
        m_failureMessage->setText(failure->message);
        m_failureReason->setText(failure->reason);
        m_failureReason->setVisible(!failure->reason.isEmpty());
    }

    // Later: a button of the old rows may be the one whose click got here.
    while (QLayoutItem* item = m_interrupted->takeAt(0)) {
        // takeAt hands over the layout item but not the widget in it, so the two are disposed of
        // separately. The row is hidden at once so that it does not show beside its replacement
        // until the event loop deletes it.
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    for (const production::InterruptedRecording& interrupted : m_recording.interruptedRecordings.get()) {
        auto* entry = new QWidget;
        entry->setObjectName(QStringLiteral("interruptedRecording"));
        auto* rows = new QVBoxLayout(entry);
        rows->setContentsMargins(0, 0, 0, 0);
        auto* title = cardLabel(QStringLiteral("interruptedRecordingTitle"), platform::FontRole::headline);
        title->setText(tr("Interrupted recording: %1").arg(QFileInfo(interrupted.path).fileName()));
        rows->addWidget(title);
        auto* state = cardLabel(QStringLiteral("interruptedRecordingState"), platform::FontRole::caption);
        state->setText(interruptedStateText(interrupted.state));
        rows->addWidget(state);
        auto* buttons = new QHBoxLayout;
        auto* reveal = cardButton(QStringLiteral("revealInterruptedRecordingButton"), tr("Show in Folder"));
        // The path is copied into the lambda because the loop's reference points into the
        // service's list, which may have changed by the time of the click.
        connect(reveal, &QPushButton::clicked, entry,
            [path = interrupted.path] { platform::revealInFileManager({path}); });
        buttons->addWidget(reveal);
        // A recording still being rewritten cannot be dismissed. When its state changes, the
        // rebuilt row gains the button.
        if (interrupted.state != production::InterruptedRecording::State::rewriting) {
            auto* dismiss = cardButton(QStringLiteral("dismissInterruptedRecordingButton"), tr("Dismiss"));
            // The path tells the service which entry to drop; the row goes when the list's change
            // brings refresh() round again.
            connect(dismiss, &QPushButton::clicked, entry,
                [this, path = interrupted.path] { m_recording.dismissInterruptedRecording(path); });
            buttons->addWidget(dismiss);
        }
        buttons->addStretch();
        rows->addLayout(buttons);
        m_interrupted->addWidget(entry);
    }
    // The subscriptions go on working while the card is hidden, so the next drop, failure or
    // interrupted recording brings it back.
    setVisible(dropped > 0 || repeated > 0 || failure || !m_recording.interruptedRecordings.get().empty());
}

} // namespace tessaroy::views
