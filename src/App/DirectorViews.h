// Fills the main window's director slots: the director panel as a window of its own, and the
// program monitor with the director's overlay over its picture; both share one overlay switch.
#pragma once

#include "Views/Main/MainWindowFactory.h"

namespace tessaroy::app {

void addDirectorViews(views::MainWindowFactory& factory);

} // namespace tessaroy::app
