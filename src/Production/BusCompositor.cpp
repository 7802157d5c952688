#include "Production/BusCompositor.h"

#include <chrono>
#include <mutex>

namespace tessaroy::production {

namespace {

// Enough pictures for the readers to hold a few while the next ones are drawn; more are made, and
// not kept, only while readers hold all of these.
constexpr std::size_t keptCanvasCount = 6;

const std::vector<LayerPicture>& picturesOf(const BusCompositor::LayerPictures& layers)
{
    static const std::vector<LayerPicture> none;
    return layers ? *layers : none;
}

bool sameInputs(const BusCompositor::Inputs& a, const BusCompositor::Inputs& b)
{
    if (a.bus != b.bus || a.transition != b.transition)
        return false;
    if (a.layers == b.layers)
        return true;
    const std::vector<LayerPicture>& first = picturesOf(a.layers);
    const std::vector<LayerPicture>& second = picturesOf(b.layers);
    if (first.size() != second.size())
        return false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        const LayerPicture& x = first[i];
        const LayerPicture& y = second[i];
        if (!(x.layer == y.layer) || x.picture != y.picture || x.pictureKey != y.pictureKey
            || x.placeholderText != y.placeholderText)
            return false;
    }
    return true;
}

} // namespace

struct BusCompositor::State {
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

    // Draws the newest published inputs for the due time; inputs that equal the drawn ones hand the
    // last picture on instead.
    void tick(ProgramClock::Due due)
    {
        std::lock_guard draw(drawMutex);
        Inputs inputs;
        {
            std::lock_guard lock(mutex);
            inputs = published;
            drawing = true;
        }
        if (inputs.liveBus)
            if (platform::SharedTexture live = inputs.liveBus())
                inputs.bus = std::move(live);
        inputs.liveBus = nullptr;
        if (!hasDrawn || !sameInputs(inputs, drawn)) {
            platform::SharedTexture canvas = freeCanvas();
            if (canvas
                && compositor.compose(inputs.bus.get(), picturesOf(inputs.layers), *canvas,
                    inputs.transition ? &*inputs.transition : nullptr)
                && !compositor.isAbandoned()) {
                std::uint64_t sequence;
                {
                    std::lock_guard lock(mutex);
                    sequence = composed + 1;
                }
                last = {std::move(canvas), due.dueNanoseconds, sequence, false, due.frameDurationNanoseconds};
                broadcast.publish(last);
                drawn = std::move(inputs);
                hasDrawn = true;
                std::lock_guard lock(mutex);
                composed = sequence;
                drawing = false;
                return;
            }
        }
        handOn(due, false);
        std::lock_guard lock(mutex);
        drawing = false;
    }

    // The last picture again, for a later due time.
    void handOn(ProgramClock::Due due, bool isRepeat)
    {
        if (!last.texture)
            return;
        last.hostTimeNanoseconds = due.dueNanoseconds;
        last.durationNanoseconds = due.frameDurationNanoseconds;
        CompositedFrame frame = last;
        frame.isRepeat = isRepeat;
        broadcast.publish(frame);
        if (!isRepeat)
            return;
        std::lock_guard lock(mutex);
        ++repeated;
    }

    void repeat(ProgramClock::Due due)
    {
        std::lock_guard draw(drawMutex);
        handOn(due, true);
    }

    const QSize canvasSize;
    CompositedFrameBroadcast broadcast;

    // One tick at a time: the clock's, and the ones tests draw themselves.
    std::mutex drawMutex;
    LayerCompositor compositor;
    std::vector<platform::SharedTexture> canvases;
    Inputs drawn;
    bool hasDrawn = false;
    CompositedFrame last;

    std::mutex mutex;
    Inputs published;
    bool drawing = false;
    std::uint64_t composed = 0;
    std::uint64_t repeated = 0;
};

BusCompositor::BusCompositor(QString name, InputSource inputs, platform::Scheduler& scheduler,
    const platform::HostClock& hostClock, platform::Scheduler* clockStepper, QSize canvasSize,
    LayerCompositor::RowRunner rows)
    : inputs_(std::move(inputs))
    , scheduler_(scheduler)
    , hostClock_(hostClock)
    , canvasSize_(canvasSize)
    , state_(std::make_shared<State>(canvasSize, std::move(rows)))
    , clock_(
          std::move(name), hostClock, clockStepper,
          [state = state_](ProgramClock::Due due) { state->tick(due); },
          [state = state_](ProgramClock::Due due) { state->repeat(due); })
{
}

BusCompositor::~BusCompositor()
{
    reads_.cancel();
    // No tick after the one under way, then the pictures of every layer drawn are freed off the main
    // thread.
    clock_.stop();
    // A compose of tens of thousands of layers takes seconds: the one under way ends unfinished and
    // unshown instead of being waited for.
    state_->compositor.abandon();
    std::lock_guard draw(state_->drawMutex);
    state_->compositor.releaseKeptBoxes();
}

void BusCompositor::start(double framesPerSecond)
{
    reads_.cancel();
    if (!(framesPerSecond > 0)) {
        clock_.stop();
        return;
    }
    // The first tick finds the inputs as they are now.
    publishInputs();
    const auto interval = std::chrono::nanoseconds(std::int64_t(1e9 / framesPerSecond));
    reads_ = scheduler_.scheduleRepeating(interval, [this] { publishInputs(); });
    clock_.start(framesPerSecond);
}

void BusCompositor::stop()
{
    reads_.cancel();
    clock_.stop();
}

void BusCompositor::tick()
{
    publishInputs();
    state_->tick({hostClock_.nowNanoseconds(), 0});
}

void BusCompositor::publishInputs()
{
    Inputs inputs = inputs_();
    std::lock_guard lock(state_->mutex);
    // The replaced inputs may hold the last references to pictures of main-thread objects' making;
    // they go here, on the main thread.
    std::swap(state_->published, inputs);
}

std::shared_ptr<CompositedFrameMailbox> BusCompositor::openReader(CompositedFrameMailbox::Kind kind)
{
    return state_->broadcast.openReader(kind);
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

std::uint64_t BusCompositor::repeatedFrameCount() const
{
    std::lock_guard lock(state_->mutex);
    return state_->repeated;
}

bool BusCompositor::isDrawing() const
{
    std::lock_guard lock(state_->mutex);
    return state_->drawing;
}

} // namespace tessaroy::production
