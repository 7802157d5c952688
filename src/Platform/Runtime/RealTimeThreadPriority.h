// Gives the calling thread a head start over the rest of the machine for work that runs against the
// clock (decoding, converting and showing pictures on air): a decoder that keeps ahead of real time on
// its own must not be the one that drops frames when every core is busy. Threads the caller starts
// afterwards (libavcodec's frame threads among them) inherit it. Without the right to raise priority
// the thread stays as it was; that is logged once. Any thread.
#pragma once

namespace tessaroy::platform {

// Nice value asked for: enough to win against default-priority work, short of what audio servers use.
constexpr int realTimeThreadNiceValue = -10;

// True when the calling thread now runs at `realTimeThreadNiceValue` or better.
bool raiseRealTimeThreadPriority();

// Nice value of work that may fall behind when cores run short (the stage's offscreen renders): it
// gives way to the main thread and to default-priority work, and so to everything on air.
constexpr int backgroundThreadNiceValue = 5;

// Lowers the calling thread to `backgroundThreadNiceValue` (never raises it); threads it starts
// afterwards (a GL driver's rasteriser threads among them) inherit it. Any thread.
void lowerToBackgroundThreadPriority();

} // namespace tessaroy::platform
