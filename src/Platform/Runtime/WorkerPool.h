// The threads the program's own blocking work runs on (reads, decodes, copies), apart from Qt's
// global pool: Qt's painter splits a large fill over that pool and waits for it on the drawing
// thread, so a long read there would stop the window from drawing until the read ended.
// Ended with the application object, as Qt ends its own. Any thread.
#pragma once

class QThreadPool;

namespace tessaroy::platform {

QThreadPool& workerPool();

} // namespace tessaroy::platform
