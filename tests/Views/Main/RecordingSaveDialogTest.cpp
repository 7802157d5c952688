/*
 * Runs the save dialog through one accepted and one cancelled round on the same chooser object.
 * Each round starts a coroutine that waits for the chosen path, finds the dialog among the
 * application's visible top-level widgets, checks how it is set up, and ends it through its own
 * slot. The round is over when the coroutine has stored its answer.
 */
#include "Views/Main/RecordingSaveDialog.h"

#include "Support/EventLoop.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessaroy;

namespace {

QFileDialog* openDialog()
{
    QFileDialog* found = nullptr;
    test::spinUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("saveRecordingDialog") && widget->isVisible())
                found = qobject_cast<QFileDialog*>(widget);
        }
        return found != nullptr;
    });
    return found;
}

} // namespace

TEST(RecordingSaveDialog, ProposesTheNameAndGivesTheChosenFileOrNoneWhenCancelled)
{
    QTemporaryDir folder;
    views::RecordingSaveDialog chooser;
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        // The outer optional says that the coroutine has finished, the inner one that a file was
        // chosen. A cancelled dialog therefore ends as a filled outer value that holds nullopt.
        std::optional<std::optional<QString>> answer;
        const QString suggested = folder.filePath(QStringLiteral("Recording_2026-03-01_09-05-07.mp4"));
        auto ask = [&]() -> QCoro::Task<void> {
            answer = co_await chooser.chooseOutputPath(suggested, recording::RecordingContainer::mp4);
        };
        // The task is not awaited here: a QCoro task starts at once, so the body runs up to its
        // co_await and the test goes on to look for the dialog.
        ask();
        QFileDialog* dialog = openDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save Recording"));
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Start"));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->nameFilters(), QStringList {QStringLiteral("MPEG-4 Movie (*.mp4)")});
        EXPECT_FALSE(dialog->isModal());
        // As the operator does: the dialog's own buttons, through its slots.
        QMetaObject::invokeMethod(dialog, accept ? "accept" : "reject");
        ASSERT_TRUE(test::spinUntil([&] { return answer.has_value(); }));
        if (accept) {
            EXPECT_EQ(answer->value_or(QString()), suggested);
        } else {
            EXPECT_FALSE(answer->has_value());
        }
    }
}
