// The question asked before work on the stage is thrown away: the action's button and Cancel, Cancel
// the default, window-modal over the host without blocking the caller, gone once answered. The action
// runs only on its button. Main thread only.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace tessaroy::views {

struct DestructiveQuestion {
    QString title;
    QString text;
    QString actionTitle;
    // The question's and its two buttons' object names, for scripted checks.
    QString objectName;
    QString actionObjectName;
    QString cancelObjectName;
};

QMessageBox* askDestructiveQuestion(
    QWidget& host, const DestructiveQuestion& question, std::function<void()> action);

} // namespace tessaroy::views
