// The recording card keeps what the operator must not miss: dropped pictures, a failure with its
// reason until dismissed, and the recordings a crash interrupted with their rewrite's state.
#include "Views/Main/RecordingStatusCard.h"
#include "Views/Main/UnavailableRecordingService.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tessaroy;
using State = production::InterruptedRecording::State;

namespace {

// Puts the card into a shown parent widget and finds its children by object name, so the tests
// read what the card displays without needing access to its members.
struct CardRig {
    CardRig() { host.show(); }
    // Rows the card replaced go at the next turn of the loop.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QPushButton* button(const char* name) const
    {
        // Deferred deletions are carried out first, because findChild() could otherwise still
        // return the button or label of a row that has been replaced.
        settle();
        return card->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QString text(const char* name) const
    {
        settle();
        // Needs a label of that name on the card, as the result of findChild() is used directly.
        // Where the row may be missing, ask shows() first.
        return card->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    bool shows(const char* name) const
    {
        const QWidget* widget = card->findChild<QWidget*>(QString::fromLatin1(name));
        // isVisibleTo() asks whether the widget would be seen if the host were, so a hidden row or
        // a hidden card in between both give false. A widget that does not exist counts as not
        // shown.
        return widget && widget->isVisibleTo(&host);
    }

    // Declared before host, so that it is destroyed after it: the card follows this service and
    // goes away with host.
    views::UnavailableRecordingService service;
    QWidget host;
    views::RecordingStatusCard* card = new views::RecordingStatusCard(service, &host);
};

} // namespace

TEST(RecordingStatusCard, ShowsDroppedAndRepeatedPicturesOnlyWhenThereAreAny)
{
    CardRig rig;
    // With nothing to report the card as a whole is hidden, not just its rows.
    EXPECT_FALSE(rig.card->isVisibleTo(&rig.host));
    // The counts 1 and 12 cover the singular and the plural wording.
    for (const auto& [dropped, text] :
        {std::pair {1ull, "1 picture dropped"}, std::pair {12ull, "12 pictures dropped"}}) {
        rig.service.ticksWithoutPicture = dropped;
        EXPECT_TRUE(rig.shows("recordingDroppedFrames"));
        EXPECT_EQ(rig.text("recordingDroppedFrames"), QString::fromLatin1(text));
    }
    EXPECT_FALSE(rig.shows("recordingRepeatedFrames"));
    rig.service.repeatedVideoFrames = 3;
    EXPECT_EQ(rig.text("recordingRepeatedFrames"), QStringLiteral("3 pictures repeated"));
    // Each counter has a row of its own: taking the dropped count back to 0 hides that row while
    // the 3 repeated pictures stay on the card.
    rig.service.ticksWithoutPicture = 0;
    EXPECT_TRUE(rig.shows("recordingRepeatedFrames"));
    EXPECT_FALSE(rig.shows("recordingDroppedFrames"));
    rig.service.repeatedVideoFrames = 0;
    EXPECT_FALSE(rig.card->isVisibleTo(&rig.host));
}

TEST(RecordingStatusCard, KeepsAFailureAndItsReasonUntilDismissed)
{
    CardRig rig;
    rig.service.failure = production::RecordingFailure {QStringLiteral("Recording Failed"),
        QStringLiteral("The disk is full."), QStringLiteral("/media/show: No space left on device")};
    // The toast going away leaves the card as it is.
    rig.service.notice = std::nullopt;
    EXPECT_TRUE(rig.shows("recordingFailureTitle"));
    EXPECT_EQ(rig.text("recordingFailureTitle"), QStringLiteral("Recording Failed"));
    EXPECT_EQ(rig.text("recordingFailureMessage"), QStringLiteral("The disk is full."));
    EXPECT_EQ(rig.text("recordingFailureReason"), QStringLiteral("/media/show: No space left on device"));
    QPushButton* dismiss = rig.button("dismissRecordingFailureButton");
    ASSERT_TRUE(dismiss);
    EXPECT_EQ(dismiss->accessibleName(), dismiss->text());
    // The click has to clear the failure in the service itself. The card then hides because the
    // published value is empty, not because a row was merely put away.
    QTest::mouseClick(dismiss, Qt::LeftButton);
    EXPECT_FALSE(rig.service.failure.get());
    EXPECT_FALSE(rig.card->isVisibleTo(&rig.host));
}

TEST(RecordingStatusCard, NamesAnInterruptedRecordingWithShowInFolderAndItsRewrite)
{
    CardRig rig;
    const QString path = QStringLiteral("/media/show/Recording_2026-03-01_09-05-07.mov");
    rig.service.interruptedRecordings
        = std::vector {production::InterruptedRecording {path, State::rewriting}};
    // The title names the file without its folder, /media/show.
    EXPECT_EQ(rig.text("interruptedRecordingTitle"),
        QStringLiteral("Interrupted recording: Recording_2026-03-01_09-05-07.mov"));
    EXPECT_EQ(rig.text("interruptedRecordingState"),
        views::RecordingStatusCard::interruptedStateText(State::rewriting));
    ASSERT_TRUE(rig.button("revealInterruptedRecordingButton"));
    EXPECT_EQ(
        rig.button("revealInterruptedRecordingButton")->accessibleName(), QStringLiteral("Show in Folder"));
    // Nothing to dismiss while the rewrite runs.
    EXPECT_FALSE(rig.button("dismissInterruptedRecordingButton"));

    // The same path is published again with its new state, so the text and the dismiss button must
    // follow the state of an entry that is already on the card.
    rig.service.interruptedRecordings
        = std::vector {production::InterruptedRecording {path, State::rewritten}};
    EXPECT_EQ(rig.text("interruptedRecordingState"),
        views::RecordingStatusCard::interruptedStateText(State::rewritten));
    QPushButton* dismiss = rig.button("dismissInterruptedRecordingButton");
    ASSERT_TRUE(dismiss);
    // Dismissing takes the single entry out of the service's list, which leaves the card with
    // nothing to show.
    QTest::mouseClick(dismiss, Qt::LeftButton);
    EXPECT_TRUE(rig.service.interruptedRecordings.get().empty());
    EXPECT_FALSE(rig.card->isVisibleTo(&rig.host));
}
