// The controls below a widget that would reach assistive tools without a name, once the
// application's naming filter has named what shows text.
#pragma once

#include "Platform/Ui/AccessibleNames.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QStringList>

inline QStringList unnamedControls(QWidget* root)
{
    tessaroy::platform::AccessibleNames::ensureAccessibleNames(root);
    QStringList unnamed;
    for (QWidget* control : root->findChildren<QWidget*>()) {
        const bool isControl = qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control);
        if (isControl && control->accessibleName().isEmpty())
            unnamed << control->metaObject()->className() + QStringLiteral(" ") + control->objectName();
    }
    return unnamed;
}
