// Makes the one picture of a bus per tick: on each tick of the scheduler it reads, on the main thread,
// what the bus shows and the pictures of its layers, and draws them on its own thread with a
// `LayerCompositor`; the picture goes to every reader through a `CompositedFrameBroadcast`. Latest
// only: while a picture is being drawn, newer inputs wait in a single slot, and inputs replaced there
// are counted as dropped frames instead of piling up work. A tick whose inputs, the transition mix
// included, equal the last ones draws nothing (the last picture stays current).
//
// Owned by the production manager. Construction, start, stop, tick and destruction on the main thread;
// readers and counters from any thread.
#pragma once

#include "Production/CompositedFrameBroadcast.h"
#include "Production/LayerCompositor.h"
#include "Production/LayerPicture.h"
#include "Production/TransitionMix.h"

#include "Platform/Runtime/SerialExecutor.h"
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
    struct Inputs {
        platform::SharedTexture bus;
        // Drawn in ascending zIndex, equal ones in this order.
        std::vector<LayerPicture> layers;
        // While a timed transition runs.
        std::optional<TransitionMix> transition;
    };
    using InputSource = std::function<Inputs()>;

    static constexpr QSize defaultCanvasSize {1920, 1080};

    BusCompositor(QString name, InputSource inputs, platform::Scheduler& scheduler,
        const platform::HostClock& hostClock, QSize canvasSize = defaultCanvasSize,
        LayerCompositor::RowRunner rows = LayerCompositor::allCores());
    ~BusCompositor();
    BusCompositor(const BusCompositor&) = delete;
    BusCompositor& operator=(const BusCompositor&) = delete;

    // Ticks at the rate from now on; a rate that is not positive stops the ticks.
    void start(double framesPerSecond);
    void stop();
    bool isRunning() const { return timer_.isActive(); }
    // One tick now.
    void tick();

    std::shared_ptr<CompositedFrameMailbox> openReader();
    CompositedFrame latestFrame() const;
    QSize canvasSize() const { return canvasSize_; }
    std::uint64_t composedFrameCount() const;
    std::uint64_t droppedFrameCount() const;
    // A picture is being drawn or waits to be.
    bool isDrawing() const;

private:
    struct State;
    static void drawAndPublish(const std::shared_ptr<State>& state, platform::SerialExecutor* executor,
        Inputs inputs, std::int64_t hostTimeNanoseconds);

    InputSource inputs_;
    platform::Scheduler& scheduler_;
    const platform::HostClock& hostClock_;
    const QSize canvasSize_;
    std::shared_ptr<State> state_;
    std::unique_ptr<platform::SerialExecutor> executor_;
    platform::TimerHandle timer_;
    Inputs lastInputs_;
    bool hasLastInputs_ = false;
};

} // namespace tessaroy::production
