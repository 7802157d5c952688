#include "Output/ExternalOutputRenderer.h"

#include "Output/OutputFrameRenderer.h"

namespace tessaroy::output {

ExternalOutputRenderer::ExternalOutputRenderer(std::shared_ptr<production::CompositedFrameMailbox> frames,
    OutputSurface& surface, QSize outputSize, std::unique_ptr<video::DisplayTickSource> ticks)
    : frames_(std::move(frames))
    , surface_(surface)
    , outputSize_(outputSize)
    , ticks_(std::move(ticks))
{
    ticks_->setHandler([this](std::uint64_t hostTime) { drawTick(hostTime); });
}

ExternalOutputRenderer::~ExternalOutputRenderer()
{
    ticks_->stop();
    // Joins the clock thread, so no tick runs on a released renderer.
    ticks_.reset();
}

void ExternalOutputRenderer::start()
{
    ticks_->start();
}

void ExternalOutputRenderer::setMapping(const OutputMapping& mapping)
{
    std::lock_guard lock(mappingMutex_);
    mapping_ = mapping;
    mappingChanged_ = true;
}

void ExternalOutputRenderer::setPlaceholder(QImage placeholder)
{
    std::lock_guard lock(mappingMutex_);
    placeholder_ = std::move(placeholder);
    mappingChanged_ = true;
}

void ExternalOutputRenderer::drawTick(std::uint64_t hostTimeNanoseconds)
{
    std::optional<production::CompositedFrame> frame = frames_->take();
    OutputMapping mapping;
    QImage placeholder;
    bool changed = false;
    {
        std::lock_guard lock(mappingMutex_);
        mapping = mapping_;
        placeholder = placeholder_;
        changed = std::exchange(mappingChanged_, false);
    }
    if (frame && frame->texture) {
        // No copy: the image holds the shared texture, which nobody writes again.
        lastPicture_ = frame->texture->toImage();
        hasPicture_ = true;
        changed = changed || placeholder.isNull();
    }
    if (!changed) {
        if (hasPicture_ || !placeholder.isNull())
            repeated_.fetch_add(1);
        surface_.repaintIfNeeded();
        measure(hostTimeNanoseconds);
        return;
    }
    surface_.present(
        OutputFrameRenderer::render(placeholder.isNull() ? lastPicture_ : placeholder, outputSize_, mapping));
    drawn_.fetch_add(1);
    measure(hostTimeNanoseconds);
}

void ExternalOutputRenderer::measure(std::uint64_t hostTimeNanoseconds)
{
    ++framesThisSecond_;
    if (secondStartNanoseconds_ == 0) {
        secondStartNanoseconds_ = hostTimeNanoseconds;
        framesThisSecond_ = 0;
        return;
    }
    const std::uint64_t elapsed = hostTimeNanoseconds - secondStartNanoseconds_;
    if (elapsed >= 1'000'000'000) {
        framesPerSecond_.store(double(framesThisSecond_) * 1e9 / double(elapsed));
        secondStartNanoseconds_ = hostTimeNanoseconds;
        framesThisSecond_ = 0;
    }
}

} // namespace tessaroy::output
