// The one monitor widget that pulls pictures: from its first paint after a show until it is hidden, it
// pulls its texture supplier on the process's one display tick, held to its preferred frame rate, and
// paints the picture fitted into itself on black, repainting only when a new picture was drawn. The
// picture is drawn off the GUI thread by a `MonitorTextureRenderer` at the widget's size in device
// pixels, so painting is a plain copy and a 1080p source costs little to show. Only the newest drawn
// frame is painted; at most one repaint waits in the event queue at a time. Main thread only.
#pragma once

#include "Platform/Gfx/Device.h"
#include "Video/DisplayLinkHub.h"
#include "Video/DrawableLayer.h"
#include "Video/MonitorTextureRenderer.h"

#include <QWidget>

#include <atomic>
#include <memory>

namespace tessaroy::views {

class MonitorVideoView : public QWidget {
    Q_OBJECT

public:
    explicit MonitorVideoView(QWidget* parent = nullptr,
        video::DisplayLinkHub& displayLink = video::DisplayLinkHub::shared(),
        std::shared_ptr<platform::Device> device = platform::Device::systemDefault());
    ~MonitorVideoView() override;

    // Replaces the supplier; the next frame uses it. A view without a renderer (no device) shows none.
    void setTextureSupplier(video::MonitorTextureRenderer::TextureSupplier supplier);
    void setPreferredFramesPerSecond(int framesPerSecond);
    int preferredFramesPerSecond() const { return preferredFramesPerSecond_; }

    const std::shared_ptr<video::DrawableLayer>& layer() const { return layer_; }
    // Null when the device could not make one: that is logged, and the view says so on black.
    video::MonitorTextureRenderer* renderer() const { return renderer_.get(); }
    static QString rendererFailureText();

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class TickForwarder;
    void startFrames();
    void stopFrames();
    void drawFrame();

    video::DisplayLinkHub& displayLink_;
    std::shared_ptr<TickForwarder> ticks_;
    QUuid tickRegistration_;
    std::shared_ptr<video::DrawableLayer> layer_;
    std::shared_ptr<video::MonitorTextureRenderer> renderer_;
    std::shared_ptr<std::atomic<bool>> repaintQueued_;
    int preferredFramesPerSecond_ = 60;
};

} // namespace tessaroy::views
