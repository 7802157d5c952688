#include "Platform/Ui/AccessibleNames.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTextDocumentFragment>

namespace tessaroy::platform {

namespace {

// The name this filter set last; a different current name was set by code on purpose.
constexpr auto automaticNameProperty = "tessaroyAutomaticAccessibleName";

QString withoutMnemonic(QString text)
{
    // "&&" is a literal ampersand, a single "&" marks the shortcut letter.
    text.replace(QLatin1String("&&"), QChar(0xE000));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xE000), QLatin1Char('&'));
    return text;
}

} // namespace

void AccessibleNames::install()
{
    auto* application = QCoreApplication::instance();
    if (!application || application->findChild<AccessibleNames*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application->installEventFilter(new AccessibleNames(application));
}

QString AccessibleNames::visibleText(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return withoutMnemonic(button->text());
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const bool rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (rich)
            return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
        // A label shows "&" as a shortcut marker only when it has a buddy to focus.
        return label->buddy() ? withoutMnemonic(label->text()) : label->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return withoutMnemonic(group->title());
    if (const auto* menu = qobject_cast<const QMenu*>(widget))
        return withoutMnemonic(menu->title());
    return {};
}

void AccessibleNames::follow(QWidget* widget)
{
    const QString text = visibleText(widget);
    const QString current = widget->accessibleName();
    if (current == text)
        return;
    const QString automatic = widget->property(automaticNameProperty).toString();
    if (!current.isEmpty() && current != automatic)
        return;
    widget->setAccessibleName(text);
    widget->setProperty(automaticNameProperty, text);
}

void AccessibleNames::ensureAccessibleNames(QWidget* root)
{
    if (!root)
        return;
    follow(root);
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* child : children)
        follow(child);
}

bool AccessibleNames::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::Show:
    case QEvent::Paint: // a visible text change repaints the control
    case QEvent::LanguageChange:
        if (watched->isWidgetType())
            follow(static_cast<QWidget*>(watched));
        break;
    case QEvent::ActionChanged:
    case QEvent::ActionAdded:
        // A menu's title lives in its action; the menu bar hears of changes to it.
        if (auto* actionEvent = dynamic_cast<QActionEvent*>(event); actionEvent && actionEvent->action())
            if (QMenu* menu = actionEvent->action()->menu<QMenu*>())
                follow(menu);
        break;
    default:
        break;
    }
    return false;
}

} // namespace tessaroy::platform
