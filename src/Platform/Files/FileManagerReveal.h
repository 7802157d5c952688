// Showing files selected in the user's file manager.
// Asks the desktop's file manager over D-Bus; when none answers, opens the folder that holds
// the first file instead. Returns at once; main thread only.
#pragma once

#include <QStringList>

namespace tessaroy::platform {

void revealInFileManager(const QStringList& paths);

} // namespace tessaroy::platform
