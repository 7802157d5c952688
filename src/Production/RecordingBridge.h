// A feed of the program's camera or media into a recorder that runs beside the program tap. The
// production manager keeps the one the connected sink made for the rest of its life and stops it at
// every disconnection, which returns it to idle. Implemented by the recording side. Main thread.
#pragma once

namespace tessaroy::production {

class RecordingBridge {
public:
    virtual ~RecordingBridge() = default;

    virtual void stop() = 0;
};

} // namespace tessaroy::production
