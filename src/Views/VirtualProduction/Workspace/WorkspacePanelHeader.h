// The header row every side panel of the studio workspace opens with: the title in white on a
// darker strip. It stays put while the panel's body scrolls. Main thread only.
#pragma once

#include <QString>

class QWidget;

namespace tessaroy::views {

QWidget* workspacePanelHeader(const QString& title);

} // namespace tessaroy::views
