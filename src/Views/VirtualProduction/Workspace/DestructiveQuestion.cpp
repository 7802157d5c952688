/*
 * Builds a message box from the caller's texts and opens it without waiting, so the answer comes
 * later through the acting button's click.
 */
#include "Views/VirtualProduction/Workspace/DestructiveQuestion.h"

#include <QPushButton>

namespace tessaroy::views {

QMessageBox* askDestructiveQuestion(
    QWidget& host, const DestructiveQuestion& question, std::function<void()> action)
{
    auto* box
        = new QMessageBox(QMessageBox::Question, question.title, question.text, QMessageBox::NoButton, &host);
    box->setObjectName(question.objectName);
    box->setTextFormat(Qt::PlainText);
    // The box deletes itself on closing, so a pointer kept past the answer has to be a QPointer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* acting = box->addButton(question.actionTitle, QMessageBox::DestructiveRole);
    acting->setObjectName(question.actionObjectName);
    acting->setAccessibleName(question.actionTitle);
    QPushButton* keeping = box->addButton(QMessageBox::Cancel);
    keeping->setObjectName(question.cancelObjectName);
    // A button text such as "&Cancel" marks its shortcut letter with an ampersand, which the
    // accessible name leaves out.
    keeping->setAccessibleName(keeping->text().remove(QLatin1Char('&')));
    box->setDefaultButton(keeping);
    QObject::connect(acting, &QPushButton::clicked, box, std::move(action));
    box->open();
    return box;
}

} // namespace tessaroy::views
