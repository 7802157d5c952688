#include "Views/Controls/IconButton.h"

#include "Platform/Ui/SymbolIcon.h"

namespace tessaroy::views {

QToolButton* IconButton::make(const char* symbol, const QString& name, const char* objectName)
{
    auto* button = new QToolButton;
    button->setObjectName(QString::fromLatin1(objectName));
    button->setIcon(platform::SymbolIcon::icon(symbol));
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    return button;
}

} // namespace tessaroy::views
