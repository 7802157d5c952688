// What the process calls itself: organisation, name, version (the build's) and desktop entry. The
// settings path, the data folders and every manifest written read them, so main() installs them
// before anything else runs. Main thread only.
#pragma once

namespace tessaroy::app {

class ApplicationIdentity {
public:
    static void install();
};

} // namespace tessaroy::app
