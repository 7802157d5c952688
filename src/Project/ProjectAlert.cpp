/*
 * Turns an alert's occasion and error into the two texts for the user: the occasion picks the
 * heading, and the message is the error's own description, followed after a failed save by what
 * became of the project.
 */
#include "Project/ProjectAlert.h"

namespace tessaroy::project {

QString ProjectAlert::title() const
{
    switch (occasion) {
    case Occasion::autoSave:
        return QStringLiteral("Auto-Save Failed");
    case Occasion::beforeSwitching:
    case Occasion::beforeClosing:
        return QStringLiteral("Save Failed");
    case Occasion::openedWithLoss:
        return error.kind == ProjectError::Kind::mediaReferencesUnreadable
            ? QStringLiteral("Project Opened Without Some Media")
            : QStringLiteral("Project Opened Without Some of Its Content");
    }
    // The switch has no default, so compilers can warn when an occasion is added without a
    // heading.
    return {};
}

QString ProjectAlert::message() const
{
    switch (occasion) {
    case Occasion::autoSave:
        return error.description() + QStringLiteral("\nYour changes are kept in the open project.");
    case Occasion::beforeSwitching:
    case Occasion::beforeClosing:
        return error.description() + QStringLiteral("\nThe project stays open with your changes.");
    case Occasion::openedWithLoss:
        return error.description();
    }
    return error.description();
}

} // namespace tessaroy::project
