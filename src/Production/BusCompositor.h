// Makes the one picture of a bus per program tick. The main thread reads what the bus shows and the
// pictures of its layers at the program rate and publishes them when they change; the bus's
// `ProgramClock` ticks on a thread of its own at the program rate and draws the newest published
// inputs with a `LayerCompositor`, the bus media's newest picture read there and then, so neither the
// stamps nor the rate depend on how busy the main thread is. Every tick hands one picture to every
// reader through a `CompositedFrameBroadcast`, stamped with the tick's due time: a new picture, the
// last one again when nothing changed, or the last one again, counted as a repeat, for each due time
// that passed while a picture was still being drawn.
//
// Owned by the production manager. Construction, start, stop, tick and destruction on the main thread;
// readers and counters from any thread.
#pragma once

#include "Production/CompositedFrameBroadcast.h"
#include "Production/LayerCompositor.h"
#include "Production/LayerPicture.h"
#include "Production/ProgramClock.h"
#include "Production/TransitionMix.h"

#include "Platform/Time/HostClock.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaroy::production {

class BusCompositor {
public:
    // Shared, so a stack of many layers is handed from tick to tick without copying it.
    using LayerPictures = std::shared_ptr<const std::vector<LayerPicture>>;
    struct Inputs {
        platform::SharedTexture bus;
        // Drawn in ascending zIndex, equal ones in this order; none when null.
        LayerPictures layers;
        // While a timed transition runs.
        std::optional<TransitionMix> transition;
        // The bus media's (or stage camera's) newest picture, read at each tick on the clock's thread;
        // when it has none, `bus` is drawn.
        std::function<platform::SharedTexture()> liveBus;
    };
    using InputSource = std::function<Inputs()>;

    static constexpr QSize defaultCanvasSize {1920, 1080};

    // `scheduler` times the main thread's reads; the clock runs on a thread of its own, or inside the
    // timers of `clockStepper` when one is given (tests).
    BusCompositor(QString name, InputSource inputs, platform::Scheduler& scheduler,
        const platform::HostClock& hostClock, platform::Scheduler* clockStepper,
        QSize canvasSize = defaultCanvasSize, LayerCompositor::RowRunner rows = LayerCompositor::allCores());
    ~BusCompositor();
    BusCompositor(const BusCompositor&) = delete;
    BusCompositor& operator=(const BusCompositor&) = delete;

    // Ticks at the rate from now on, a running bus from its last due time on; a rate that is not
    // positive stops the ticks.
    void start(double framesPerSecond);
    void stop();
    bool isRunning() const { return clock_.isRunning(); }
    // Reads the inputs and draws one tick now, stamped now, on the calling thread.
    void tick();

    std::shared_ptr<CompositedFrameMailbox> openReader(
        CompositedFrameMailbox::Kind kind = CompositedFrameMailbox::Kind::newestPicture);
    CompositedFrame latestFrame() const;
    QSize canvasSize() const { return canvasSize_; }
    std::uint64_t composedFrameCount() const;
    // Ticks that handed the last picture on again because a draw was still running at their due time.
    std::uint64_t repeatedFrameCount() const;
    // Nanoseconds a tick lasts at the current rate; 0 before the first start.
    std::int64_t frameDurationNanoseconds() const { return clock_.frameDurationNanoseconds(); }
    // A picture is being drawn.
    bool isDrawing() const;

private:
    struct State;
    void publishInputs();

    InputSource inputs_;
    platform::Scheduler& scheduler_;
    const platform::HostClock& hostClock_;
    const QSize canvasSize_;
    std::shared_ptr<State> state_;
    ProgramClock clock_;
    platform::TimerHandle reads_;
};

} // namespace tessaroy::production
