// The borderless symbol buttons of the panels: an icon for a symbol name, the name as tooltip and
// accessible name (the button shows no text), and an object name for scripted checks. Main thread
// only.
#pragma once

#include <QToolButton>

namespace tessaroy::views {

class IconButton {
public:
    static QToolButton* make(const char* symbol, const QString& name, const char* objectName);
};

} // namespace tessaroy::views
