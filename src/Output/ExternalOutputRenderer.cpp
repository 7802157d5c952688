/*
 * Draws the program picture, placed by the mapping, on the output surface once per display tick
 * where something changed. Ticks arrive on the clock's thread while settings come from the main
 * thread, so the mapping and the pacer each have their own mutex. A tick passes the pacer, takes a
 * frame, decides whether picture or mapping is new, and then either presents or merely lets the
 * surface repaint. The destructor ends the ticks before the rest is released.
 */
#include "Output/ExternalOutputRenderer.h"

#include "Output/OutputFrameRenderer.h"
#include "Platform/Log/Console.h"

namespace tessaroy::output {

ExternalOutputRenderer::ExternalOutputRenderer(std::shared_ptr<production::CompositedFrameMailbox> frames,
    OutputSurface& surface, QSize outputSize, std::unique_ptr<video::DisplayTickSource> ticks)
    : frames_(std::move(frames))
    , surface_(surface)
    , outputSize_(outputSize)
    , ticks_(std::move(ticks))
{
    // The handler holds a bare pointer to this object, which is why the destructor must end the
    // clock before the members go.
    ticks_->setHandler([this](std::uint64_t hostTime) { drawTick(hostTime); });
    platform::console("🚀 Advanced video layers initialized with optimizations");
}

ExternalOutputRenderer::~ExternalOutputRenderer()
{
    platform::console("🧹 OptimizedProfessionalVideoView: Starting cleanup");
    ticks_->stop();
    // Joins the clock thread, so no tick runs on a released renderer.
    ticks_.reset();
    // Its clean-up stops it; no tick reaches it any more.
    programRenderer_.reset();
    platform::console("🧹 OptimizedProfessionalVideoView: Cleanup completed");
}

void ExternalOutputRenderer::start()
{
    ticks_->start();
}

// The flag makes the next unpaced tick redraw even when the picture has not changed, so a mapping
// edit shows on a still picture too.
void ExternalOutputRenderer::setMapping(const OutputMapping& mapping)
{
    std::lock_guard lock(mappingMutex_);
    mapping_ = mapping;
    mappingChanged_ = true;
}

void ExternalOutputRenderer::setProgramIsMediaFile(bool isMediaFile)
{
    // Declared outside the locked block so that stopping and destroying the old pacer happen after
    // the mutex is free; a tick waiting in passesPace() is not held up by them.
    std::unique_ptr<ExternalProgramRenderer> released;
    {
        std::lock_guard lock(programRendererMutex_);
        // Repeating the current state does nothing, so a running pacer keeps its frame count.
        if (isMediaFile == bool(programRenderer_))
            return;
        if (isMediaFile) {
            programRenderer_ = std::make_unique<ExternalProgramRenderer>();
            programRenderer_->start();
            return;
        }
        released = std::move(programRenderer_);
    }
    released->stop();
}

bool ExternalOutputRenderer::isPacedForMediaFile() const
{
    std::lock_guard lock(programRendererMutex_);
    return programRenderer_ && programRenderer_->isRunning();
}

std::uint64_t ExternalOutputRenderer::pacedFrameCount() const
{
    std::lock_guard lock(programRendererMutex_);
    return programRenderer_ ? programRenderer_->frameCount() : 0;
}

void ExternalOutputRenderer::drawTick(std::uint64_t hostTimeNanoseconds)
{
    // A tick turned away by the pacer returns before the mailbox and the mapping flag are read, so
    // a pending mapping change waits for the next tick let through.
    if (!passesPace(hostTimeNanoseconds)) {
        surface_.repaintIfNeeded();
        measure(hostTimeNanoseconds, false);
        return;
    }
    std::optional<production::CompositedFrame> frame = frames_->take();
    OutputMapping mapping;
    bool changed = false;
    {
        std::lock_guard lock(mappingMutex_);
        mapping = mapping_;
        // Cleared under the same lock that copies the mapping, so a change made right afterwards
        // raises the flag again for the next tick.
        changed = std::exchange(mappingChanged_, false);
    }
    // The same picture handed on for a later tick is not a new one.
    const bool isNewPicture = frame && frame->texture && !(hasPicture_ && frame->sequence == lastSequence_);
    if (isNewPicture) {
        // No copy: the image holds the shared texture, which nobody writes again.
        lastPicture_ = frame->texture->toImage();
        lastSequence_ = frame->sequence;
        hasPicture_ = true;
    }
    // A 30 fps program on a 60 Hz display gives a repeat on every other tick: it is counted, but
    // nothing is drawn.
    if (!isNewPicture && !changed) {
        if (hasPicture_)
            repeated_.fetch_add(1);
        surface_.repaintIfNeeded();
        measure(hostTimeNanoseconds, false);
        return;
    }
    QImage& output = unsharedOutputPicture();
    OutputFrameRenderer::renderInto(lastPicture_, mapping, output);
    surface_.present(output);
    drawn_.fetch_add(1);
    // A redraw caused by the mapping alone adds to drawn_ but not to the measured frame rate.
    measure(hostTimeNanoseconds, isNewPicture);
}

bool ExternalOutputRenderer::passesPace(std::uint64_t hostTimeNanoseconds)
{
    std::lock_guard lock(programRendererMutex_);
    return !programRenderer_ || programRenderer_->passes(hostTimeNanoseconds);
}

QImage& ExternalOutputRenderer::unsharedOutputPicture()
{
    // A detached image has no other holder, so drawing into it neither alters a picture the
    // surface still keeps nor forces a copy. A null image does not count as detached.
    for (QImage& picture : outputPictures_) {
        if (picture.isDetached())
            return picture;
    }
    // Both still held elsewhere (or not made yet): a new picture takes one slot, in turn.
    QImage& replaced = outputPictures_[nextOutputPicture_];
    nextOutputPicture_ = (nextOutputPicture_ + 1) % outputPictures_.size();
    replaced = QImage(outputSize_, QImage::Format_RGB32);
    return replaced;
}

void ExternalOutputRenderer::measure(std::uint64_t hostTimeNanoseconds, bool showedNewPicture)
{
    // Zero marks that no window has begun, so the first tick only sets its start.
    if (secondStartNanoseconds_ == 0) {
        secondStartNanoseconds_ = hostTimeNanoseconds;
        picturesThisSecond_ = 0;
        return;
    }
    if (showedNewPicture)
        ++picturesThisSecond_;
    // The difference is unsigned, so host times must not run backwards.
    const std::uint64_t elapsed = hostTimeNanoseconds - secondStartNanoseconds_;
    if (elapsed >= 1'000'000'000) {
        // Divided by the real elapsed time, as a window ends on the first tick past one second: 60
        // pictures in 1.017 s give about 59.
        const double framesPerSecond = double(picturesThisSecond_) * 1e9 / double(elapsed);
        framesPerSecond_.store(framesPerSecond);
        // Logs when the whole seconds of host time end in 0: a window closing at 120.4 s is
        // logged, one at 121.4 s is not.
        if (hostTimeNanoseconds / 1'000'000'000 % 10 == 0)
            platform::console(
                QStringLiteral("🚀 External Display: %1 FPS (Optimized)").arg(int(framesPerSecond)));
        secondStartNanoseconds_ = hostTimeNanoseconds;
        picturesThisSecond_ = 0;
    }
}

} // namespace tessaroy::output
