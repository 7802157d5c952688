/*
 * The monitor view pulls its frames through drawRoleFrame. That call fits the one surface to the
 * widget in device pixels, has the renderer draw into it and returns what the surface has
 * presented. The constructor makes one renderer and leaves the other pointer null, so the null
 * checks choose the role.
 */
#include "Views/Multiview/RendererView.h"

#include "Views/Monitor/MonitorVideoView.h"

#include <QVBoxLayout>

#include <cmath>

namespace tessaroy::views {

RendererView::RendererView(bool isPreview, float blurAmount, bool isBlurEnabled, QWidget* parent,
    video::DisplayLinkHub& displayLink, std::shared_ptr<platform::Device> device)
    : QWidget(parent)
    , isPreview_(isPreview)
    , surface_(std::make_shared<video::DrawableLayer>(device))
    , picture_(new MonitorVideoView(nullptr, displayLink, device))
{
    setObjectName(QStringLiteral("rendererView"));
    if (isPreview_)
        previewRenderer_ = video::PreviewRenderer::make(device, isBlurEnabled, blurAmount);
    else
        mainRenderer_ = video::MainRenderer::make(device, isBlurEnabled, blurAmount);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(picture_);
    picture_->setPreferredFramesPerSecond(framesPerSecond);
    // The monitor's tick pulls a frame: the role's renderer draws the next one meanwhile.
    picture_->setTextureSupplier([this] { return drawRoleFrame(); });
}

// Left to QWidget's destructor, the picture would outlive the renderers and the surface, which its
// supplier uses.
RendererView::~RendererView()
{
    // Its supplier reaches into this view.
    delete picture_;
}

void RendererView::setBlur(bool isBlurEnabled, float blurAmount)
{
    if (previewRenderer_)
        previewRenderer_->updateBlur(isBlurEnabled, blurAmount);
    if (mainRenderer_)
        mainRenderer_->updateBlur(isBlurEnabled, blurAmount);
}

platform::SharedTexture RendererView::drawRoleFrame()
{
    const qreal ratio = devicePixelRatioF();
    // 333 logical pixels at a ratio of 1.5 are 499.5, rounded to 500. Worked out per frame, so
    // resizes and changes of ratio need no handler.
    surface_->setDrawableSize(QSize(int(std::lround(width() * ratio)), int(std::lround(height() * ratio))));
    if (previewRenderer_)
        previewRenderer_->draw(surface_);
    if (mainRenderer_)
        mainRenderer_->draw(surface_);
    return surface_->presentedDrawable();
}

} // namespace tessaroy::views
