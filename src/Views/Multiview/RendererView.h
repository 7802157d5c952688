// A view that one of the two view renderers draws into, chosen once when it is made: the preview role's
// `PreviewRenderer` or the main role's `MainRenderer`, given a blur switch and amount; later blur
// settings reach the same renderer. The renderer draws on the shared display tick at 60 frames a second
// into a surface of the view's size, which a monitor view (`MonitorVideoView`) paints, so these views draw
// and pace themselves as the monitors do. Without a renderer (no video device) the view stays black.
// No screen places it. Owned by its parent widget; main thread only.
#pragma once

#include "Platform/Gfx/Device.h"
#include "Video/DisplayLinkHub.h"
#include "Video/DrawableLayer.h"
#include "Video/MainRenderer.h"
#include "Video/PreviewRenderer.h"

#include <QWidget>

#include <memory>

namespace tessaroy::views {

class MonitorVideoView;

class RendererView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int framesPerSecond = 60;

    RendererView(bool isPreview, float blurAmount, bool isBlurEnabled, QWidget* parent = nullptr,
        video::DisplayLinkHub& displayLink = video::DisplayLinkHub::shared(),
        std::shared_ptr<platform::Device> device = platform::Device::systemDefault());
    ~RendererView() override;

    bool isPreview() const { return isPreview_; }
    void setBlur(bool isBlurEnabled, float blurAmount);
    // The renderer of the view's role; the other is always null.
    video::PreviewRenderer* previewRenderer() const { return previewRenderer_.get(); }
    video::MainRenderer* mainRenderer() const { return mainRenderer_.get(); }
    MonitorVideoView* picture() const { return picture_; }

private:
    platform::SharedTexture drawRoleFrame();

    const bool isPreview_;
    std::unique_ptr<video::PreviewRenderer> previewRenderer_;
    std::unique_ptr<video::MainRenderer> mainRenderer_;
    std::shared_ptr<video::DrawableLayer> surface_;
    MonitorVideoView* picture_;
};

} // namespace tessaroy::views
