// Says why a recording file or its folder cannot be written, in the system's words, so a failed
// recording names its reason ("/media/show: Permission denied"). Stateless; any thread.
#pragma once

#include <QString>

namespace tessaroy::recording {

class RecordingFolderCheck {
public:
    // For the file at `path`: the nearest folder that exists and why it refuses the file, the
    // folder that is gone, or a full disk; empty when nothing is wrong that can be seen from here.
    static QString problemWith(const QString& path);
};

} // namespace tessaroy::recording
