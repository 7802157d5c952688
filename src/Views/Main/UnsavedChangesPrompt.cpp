/*
 * Words a warning box for closing or quitting and runs the given callback only if the destructive
 * button was the one clicked.
 */
#include "Views/Main/UnsavedChangesPrompt.h"

#include <QLocale>
#include <QPushButton>

namespace tessaroy::views {

UnsavedChangesPrompt::UnsavedChangesPrompt(Leaving leaving, const project::ProjectError& failure,
    std::optional<QDateTime> lastSavedAt, std::function<void()> leaveAnyway, QWidget* parent)
    : QMessageBox(QMessageBox::Warning,
        leaving == Leaving::closing ? tr("Close Without Saving?") : tr("Quit Without Saving?"),
        tr("Your latest changes could not be saved: %1").arg(failure.description()), QMessageBox::NoButton,
        parent)
{
    setObjectName(QStringLiteral("unsavedChangesPrompt"));
    // The box deletes itself on closing, so it must be created with new, not on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString action = leaving == Leaving::closing ? tr("close") : tr("quit");
    // The save time appears, in local time and the user's short format, only when there is one; a
    // document without a complete save gets the shorter sentence.
    setInformativeText(lastSavedAt
            ? tr("If you %1 now, the changes made since the last complete save (%2) that could not be "
                 "saved are lost.")
                  .arg(action, QLocale().toString(lastSavedAt->toLocalTime(), QLocale::ShortFormat))
            : tr("If you %1 now, the changes that could not be saved are lost.").arg(action));
    QPushButton* leave
        = addButton(leaving == Leaving::closing ? tr("Close Anyway") : tr("Quit Without Saving"),
            QMessageBox::DestructiveRole);
    QPushButton* stay = addButton(tr("Cancel"), QMessageBox::RejectRole);
    leave->setAccessibleName(leave->text());
    stay->setAccessibleName(stay->text());
    // Enter picks the default button and Escape the reject role, so both keys keep the user in the
    // project.
    setDefaultButton(stay);
    connect(this, &QMessageBox::buttonClicked, this,
        [leave, leaveAnyway = std::move(leaveAnyway)](auto* clicked) {
            if (clicked == leave)
                leaveAnyway();
        });
}

} // namespace tessaroy::views
