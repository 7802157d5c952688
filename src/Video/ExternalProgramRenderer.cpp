/*
 * Turns display ticks into letterboxed frames on an external output. Each tick enters through a
 * shared callback box, passes the frame rate gate and reaches `drawFrame`, which takes a slot and
 * a drawable, asks the provider for a texture and commits the drawing to the queue. The box's
 * mutex is held for that whole path, and the destructor takes the same mutex to cut the renderer
 * off from its ticks.
 */
#include "Video/ExternalProgramRenderer.h"

#include "Platform/Log/Console.h"
#include "Platform/Time/SystemHostClock.h"
#include "Video/DisplayClockThread.h"
#include "Video/LetterboxDraw.h"

#include <cmath>
#include <mutex>

namespace tessaroy::video {

using platform::SharedTexture;

// What the display link's handler reaches the renderer through: cleared on release, and held locked while
// a frame is drawn, so release waits for that frame and later ticks find nothing.
struct ExternalProgramRenderer::CallbackBox {
    std::mutex mutex;
    ExternalProgramRenderer* owner = nullptr;
};

std::unique_ptr<ExternalProgramRenderer> ExternalProgramRenderer::make(
    std::shared_ptr<platform::Device> device, std::weak_ptr<DrawableLayer> metalLayer,
    TextureProvider textureProvider, std::unique_ptr<DisplayTickSource> displayLink)
{
    if (!device)
        return nullptr;
    auto commandQueue = device->makeCommandQueue();
    if (!commandQueue)
        return nullptr;
    commandQueue->setLabel("ExternalProgramRenderer");
    if (!displayLink)
        displayLink = std::make_unique<DisplayClockThread>(
            platform::SystemHostClock::shared(), DisplayClockThread::primaryScreenRefreshRate());
    // Plain `new`, since `std::make_unique` cannot reach the private constructor.
    std::unique_ptr<ExternalProgramRenderer> renderer(new ExternalProgramRenderer(std::move(device),
        std::move(commandQueue), std::move(metalLayer), std::move(textureProvider), std::move(displayLink)));
    platform::console(
        std::string_view("🎬 ExternalProgramRenderer: Initialized with memory optimizations"));
    return renderer;
}

ExternalProgramRenderer::ExternalProgramRenderer(std::shared_ptr<platform::Device> device,
    std::shared_ptr<platform::CommandQueue> commandQueue, std::weak_ptr<DrawableLayer> metalLayer,
    TextureProvider textureProvider, std::unique_ptr<DisplayTickSource> displayLink)
    : device_(std::move(device))
    , commandQueue_(std::move(commandQueue))
    , metalLayer_(std::move(metalLayer))
    , textureProvider_(std::move(textureProvider))
    , displayLink_(std::move(displayLink))
    , callbackBox_(std::make_shared<CallbackBox>())
    , inFlight_(std::make_shared<FramesInFlight>())
{
    // The gate runs at the lower of its two rates, so both are set to about 30, one frame every
    // 1/30 s.
    frameGate_.setContentFPS(1.0 / targetFrameInterval);
    frameGate_.setTargetFPS(1.0 / targetFrameInterval);
    callbackBox_->owner = this;
    // The handler holds the box and not the renderer, so a late tick still finds a live mutex and
    // a null owner.
    displayLink_->setHandler([box = callbackBox_](std::uint64_t hostTime) {
        std::lock_guard lock(box->mutex);
        if (box->owner)
            box->owner->drawFrameFromDisplayLink(hostTime);
    });
}

ExternalProgramRenderer::~ExternalProgramRenderer()
{
    platform::console(std::string_view("🧹 ExternalProgramRenderer: Starting cleanup"));
    stop();
    {
        // The provider is called with this mutex held, so it must not release the renderer from
        // inside its own call.
        std::lock_guard lock(callbackBox_->mutex);
        callbackBox_->owner = nullptr;
    }
    displayLink_.reset();
    lastTexture_.reset();
    platform::console(std::string_view("🧹 ExternalProgramRenderer: Cleanup completed"));
}

void ExternalProgramRenderer::start()
{
    if (isRunning_)
        return;
    isRunning_ = true;
    displayLink_->start();
    platform::console(std::string_view("🎬 ExternalProgramRenderer: Started"));
}

void ExternalProgramRenderer::stop()
{
    // Asks the link itself whether it runs, so a repeated call, such as the destructor's after an
    // explicit stop, leaves the link alone.
    if (displayLink_->isRunning())
        displayLink_->stop();
    isRunning_ = false;
    platform::console(std::string_view("🎬 ExternalProgramRenderer: Stopped"));
}

QRectF ExternalProgramRenderer::viewportFor(
    int drawableWidth, int drawableHeight, int textureWidth, int textureHeight)
{
    const double dw = drawableWidth;
    const double dh = drawableHeight;
    // A zero side would divide by zero below; negative drawable sides come back as 0.
    if (drawableWidth <= 0 || drawableHeight <= 0 || textureWidth <= 0 || textureHeight <= 0)
        return QRectF(0, 0, std::max(0.0, dw), std::max(0.0, dh));
    const double drawableAspect = dw / dh;
    const double textureAspect = double(textureWidth) / double(textureHeight);
    // The drawable is narrower than the picture: full width, bars above and below. A 1920x1080
    // texture in a 1080x1080 drawable gets the height 1080 / 1.7778 = 607.5 and starts at y =
    // 236.25.
    if (drawableAspect < textureAspect)
        return QRectF(0, (dh - dw / textureAspect) / 2, dw, dw / textureAspect);
    // Otherwise full height, with bars at the sides: a 1440x1080 texture in a 1920x1080 drawable
    // is 1440 wide and starts at x = 240. Equal aspects leave no bars.
    return QRectF((dw - dh * textureAspect) / 2, 0, dh * textureAspect, dh);
}

void ExternalProgramRenderer::drawFrameFromDisplayLink(std::uint64_t hostTime)
{
    // The gate keeps half a display tick of tolerance, so a 60 Hz link draws every second tick.
    if (frameGate_.pass(hostTime))
        drawFrame();
}

void ExternalProgramRenderer::drawFrame()
{
    auto layer = metalLayer_.lock();
    auto frame = layer ? inFlight_->beginFrame(*layer, *commandQueue_, "ExternalProgramRendererCB")
                       : std::nullopt;
    // Leaves before the provider is asked, so a skipped frame does not pull a texture that nobody
    // would see.
    if (!frame)
        return;
    if (SharedTexture provided = textureProvider_ ? textureProvider_() : nullptr)
        lastTexture_ = std::move(provided);
    const SharedTexture texture = lastTexture_;
    const SharedTexture drawable = frame->drawable;
    // Until the provider first gives a texture, the box and the source stay null and the frame is
    // drawn all black.
    QRect box;
    if (texture)
        box = viewportFor(drawable->width(), drawable->height(), texture->width(), texture->height())
                  .toRect()
                  .intersected(QRect(0, 0, drawable->width(), drawable->height()));
    // The work owns its textures through these copies, however late it runs and whatever
    // `lastTexture_` holds by then.
    frame->commandBuffer->encode(
        [texture, drawable, box]() { return drawLetterboxed(texture.get(), *drawable, box); });
    // A buffer made just now cannot have been committed before.
    (void)frame->commandBuffer->commit();
    // Counts frames handed to the queue, not frames shown: one whose buffer fails later is
    // included.
    frameCount_.fetch_add(1);
}

} // namespace tessaroy::video
