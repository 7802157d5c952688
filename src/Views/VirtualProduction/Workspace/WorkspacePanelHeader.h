// The header row every side panel of the studio workspace opens with: the title in white on a
// darker strip. It stays put while the panel's body scrolls. And the look of the columns it heads.
// Main thread only.
#pragma once

#include <QString>

class QWidget;

namespace tessaroy::views {

QWidget* workspacePanelHeader(const QString& title);
// Paints a side column of the workspace: gray at `grayOpacity` over the workspace's black, its
// lists clear so the black shows through (a style sheet hands the desktop's own background to
// what lies under it otherwise), and light text.
void paintWorkspaceColumn(QWidget& column, double grayOpacity);

} // namespace tessaroy::views
