// The file kind of a program recording: a QuickTime movie (the default) or MPEG-4. A plain value.
#pragma once

namespace tessaroy::production {

enum class RecordingContainer { mov, mp4 };

} // namespace tessaroy::production
