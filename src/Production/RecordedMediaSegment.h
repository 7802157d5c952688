// The played range of the one media file a recording showed on program, for a stream copy of it. A plain
// value; any thread.
#pragma once

#include <QString>

namespace tessaroy::production {

struct RecordedMediaSegment {
    QString path;
    double startSeconds = 0.0;
    double endSeconds = 0.0;
};

} // namespace tessaroy::production
