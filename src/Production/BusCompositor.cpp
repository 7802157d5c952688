#include "Production/BusCompositor.h"

#include <chrono>
#include <mutex>
#include <optional>

namespace tessaroy::production {

namespace {

// Enough pictures for the readers to hold a few while the next ones are drawn; more are made, and
// not kept, only while readers hold all of these.
constexpr std::size_t keptCanvasCount = 6;

bool sameInputs(const BusCompositor::Inputs& a, const BusCompositor::Inputs& b)
{
    if (a.bus != b.bus || a.transition != b.transition || a.layers.size() != b.layers.size())
        return false;
    for (std::size_t i = 0; i < a.layers.size(); ++i) {
        const LayerPicture& x = a.layers[i];
        const LayerPicture& y = b.layers[i];
        if (!(x.layer == y.layer) || x.picture != y.picture || x.pictureKey != y.pictureKey
            || x.placeholderText != y.placeholderText)
            return false;
    }
    return true;
}

} // namespace

struct BusCompositor::State {
    struct Pending {
        Inputs inputs;
        std::int64_t hostTimeNanoseconds = 0;
    };

    State(QSize canvas, LayerCompositor::RowRunner rows)
        : canvasSize(canvas)
        , compositor(std::move(rows))
    {
    }

    // The canvas that no reader holds any more, or a new one.
    platform::SharedTexture freeCanvas()
    {
        for (const auto& canvas : canvases)
            if (canvas.use_count() == 1)
                return canvas;
        auto made = platform::Texture::make(
            {canvasSize.width(), canvasSize.height(), platform::PixelFormat::bgra8Unorm,
                platform::TextureUsage::shaderRead | platform::TextureUsage::shaderWrite, "composited bus"});
        if (!made)
            return nullptr;
        if (canvases.size() < keptCanvasCount)
            canvases.push_back(*made);
        return *made;
    }

    const QSize canvasSize;
    // Touched only on the compositor's thread.
    LayerCompositor compositor;
    std::vector<platform::SharedTexture> canvases;
    CompositedFrameBroadcast broadcast;

    std::mutex mutex;
    bool drawing = false;
    bool stopping = false;
    std::optional<Pending> pending;
    std::uint64_t composed = 0;
    std::uint64_t dropped = 0;
};

BusCompositor::BusCompositor(QString name, InputSource inputs, platform::Scheduler& scheduler,
    const platform::HostClock& hostClock, QSize canvasSize, LayerCompositor::RowRunner rows)
    : inputs_(std::move(inputs))
    , scheduler_(scheduler)
    , hostClock_(hostClock)
    , canvasSize_(canvasSize)
    , state_(std::make_shared<State>(canvasSize, std::move(rows)))
    , executor_(std::make_unique<platform::SerialExecutor>(std::move(name)))
{
}

BusCompositor::~BusCompositor()
{
    timer_.cancel();
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->pending.reset();
    }
    // Waits for a picture being drawn.
    executor_.reset();
}

void BusCompositor::start(double framesPerSecond)
{
    timer_.cancel();
    if (!(framesPerSecond > 0))
        return;
    const auto interval = std::chrono::nanoseconds(std::int64_t(1e9 / framesPerSecond));
    timer_ = scheduler_.scheduleRepeating(interval, [this] { tick(); });
}

void BusCompositor::stop()
{
    timer_.cancel();
}

void BusCompositor::tick()
{
    Inputs inputs = inputs_();
    if (hasLastInputs_ && sameInputs(inputs, lastInputs_))
        return;
    lastInputs_ = inputs;
    hasLastInputs_ = true;
    const std::int64_t now = hostClock_.nowNanoseconds();
    {
        std::lock_guard lock(state_->mutex);
        if (state_->drawing) {
            if (state_->pending)
                ++state_->dropped;
            state_->pending = State::Pending {std::move(inputs), now};
            return;
        }
        state_->drawing = true;
    }
    auto state = state_;
    auto* executor = executor_.get();
    executor_->post([state, executor, inputs = std::move(inputs), now]() mutable {
        drawAndPublish(state, executor, std::move(inputs), now);
    });
}

void BusCompositor::drawAndPublish(const std::shared_ptr<State>& state, platform::SerialExecutor* executor,
    Inputs inputs, std::int64_t hostTimeNanoseconds)
{
    platform::SharedTexture canvas = state->freeCanvas();
    if (canvas
        && state->compositor.compose(
            inputs.bus.get(), inputs.layers, *canvas, inputs.transition ? &*inputs.transition : nullptr)) {
        // One draw at a time, so the number is this frame's; it counts once readers can take it.
        std::uint64_t sequence;
        {
            std::lock_guard lock(state->mutex);
            sequence = state->composed + 1;
        }
        state->broadcast.publish({std::move(canvas), hostTimeNanoseconds, sequence});
        std::lock_guard lock(state->mutex);
        state->composed = sequence;
    }
    // The inputs may hold the last references to pictures of main-thread objects' making; they are
    // plain textures, safe to release here.
    inputs = {};
    std::optional<State::Pending> next;
    {
        std::lock_guard lock(state->mutex);
        if (state->stopping || !state->pending) {
            state->drawing = false;
            return;
        }
        next = std::move(state->pending);
        state->pending.reset();
    }
    executor->post([state, executor, next = std::move(*next)]() mutable {
        drawAndPublish(state, executor, std::move(next.inputs), next.hostTimeNanoseconds);
    });
}

std::shared_ptr<CompositedFrameMailbox> BusCompositor::openReader()
{
    return state_->broadcast.openReader();
}

CompositedFrame BusCompositor::latestFrame() const
{
    return state_->broadcast.latest();
}

std::uint64_t BusCompositor::composedFrameCount() const
{
    std::lock_guard lock(state_->mutex);
    return state_->composed;
}

bool BusCompositor::isDrawing() const
{
    std::lock_guard lock(state_->mutex);
    return state_->drawing;
}

std::uint64_t BusCompositor::droppedFrameCount() const
{
    std::lock_guard lock(state_->mutex);
    return state_->dropped;
}

} // namespace tessaroy::production
