/*
 * Renders a scene graph offscreen with OSG and copies the result, flipped upright, into a pooled
 * pixel buffer. make checks the size, builds the context and viewer and attaches the targets;
 * after that each render takes a buffer, hangs the scene under m_stage, sets lights, shadows and
 * matrices, draws one frame and copies m_image out. resize swaps the pool and targets together, so
 * the buffers and the image copied into them keep one size. A failed picture goes through
 * failPicture and a drawn one through trackPerformance, which share m_isFailing to keep the log
 * short.
 */
#include "Platform/Scene/SceneRenderer.h"

#include "Platform/Log/Console.h"
#include "Platform/Scene/SceneLighting.h"
#include "Platform/Scene/SceneShadowMap.h"

#include <osg/MatrixTransform>
#include <osg/PolygonMode>
#include <osgViewer/Viewer>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>

namespace tessaroy::platform {

namespace {

// Pictures held downstream before a render is refused: by the bus, monitors and recorder on air,
// by the view showing one while the next is drawn in an editor.
int sceneRendererPoolCapacity(SceneRenderer::Purpose purpose)
{
    return purpose == SceneRenderer::Purpose::onAir ? 8 : 3;
}

// A size the colour target cannot take is refused with `refusedLine`.
std::expected<std::shared_ptr<PixelBufferPool>, VirtualCameraRenderError> sceneRendererPool(
    int width, int height, SceneRenderer::Purpose purpose, const char* refusedLine)
{
    // Checked before anything is allocated: a side of 8192 passes, 0 or 8193 does not. A pool that
    // cannot be made gives the same error, so only the log line tells the two apart.
    if (width <= 0 || height <= 0 || width > SceneRenderer::maximumSide
        || height > SceneRenderer::maximumSide) {
        console(std::string_view(refusedLine));
        return std::unexpected(VirtualCameraRenderError::textureCreationFailed);
    }
    auto pool
        = PixelBufferPool::make(PixelBufferFormat::bgra8, width, height, sceneRendererPoolCapacity(purpose));
    if (!pool) {
        console(std::string_view("❌ Failed to create pixel buffer pool"));
        return std::unexpected(VirtualCameraRenderError::textureCreationFailed);
    }
    return std::move(*pool);
}

// Returns a bare unexpected, which converts to the expected type of whichever function returns it.
std::unexpected<VirtualCameraRenderError> noDevice(const QString& why)
{
    console(QStringLiteral("❌ ") + why);
    return std::unexpected(VirtualCameraRenderError::metalDeviceUnavailable);
}

// A GL context without a window on the X display of $DISPLAY, not yet realized.
std::expected<osg::ref_ptr<osg::GraphicsContext>, VirtualCameraRenderError> offscreenContext()
{
    osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
    // Without it OSG opens ":0" whatever $DISPLAY says.
    traits->readDISPLAY();
    traits->setUndefinedScreenDetailsToDefaultScreen();
    // Pictures are drawn into framebuffer objects; the pbuffer only carries the context.
    traits->width = 1;
    traits->height = 1;
    traits->pbuffer = true;
    traits->doubleBuffer = false;
    traits->windowDecoration = false;
    osg::ref_ptr<osg::GraphicsContext> context = osg::GraphicsContext::createGraphicsContext(traits.get());
    if (!context)
        return noDevice(QStringLiteral("No offscreen GL context on display \"%1\"")
                            .arg(QString::fromStdString(traits->displayName())));
    return context;
}

} // namespace

std::expected<std::unique_ptr<SceneRenderer>, VirtualCameraRenderError> SceneRenderer::make(
    int width, int height, Purpose purpose)
{
    // The pool comes first, so a refused size costs no GL context.
    auto pool = sceneRendererPool(width, height, purpose, "❌ Color texture creation failed");
    if (!pool)
        return std::unexpected(pool.error());
    std::unique_ptr<SceneRenderer> renderer(new SceneRenderer(width, height, purpose, std::move(*pool)));
    auto made = offscreenContext();
    if (!made)
        return std::unexpected(made.error());
    const osg::ref_ptr<osg::GraphicsContext> context = *made;

    auto& viewer = *renderer->m_viewer;
    // Cull and draw run inside frame() on the calling thread, so the image is already read back
    // when frame() returns; render relies on that.
    viewer.setThreadingModel(osgViewer::Viewer::SingleThreaded);
    // Keeps the viewer from adding its own headlight to the scene's lighting.
    viewer.setLightingMode(osg::View::NO_LIGHT);
    // The context is let go after each picture, so no other GL user of the thread finds it current.
    viewer.setReleaseContextAtEndOfFrameHint(true);
    osg::Camera* camera = viewer.getCamera();
    camera->setGraphicsContext(context.get());
    camera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
    // OSG would otherwise fit the near and far planes to the scene's bounds and override the ones
    // in the lens's projection.
    camera->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
    camera->setClearColor({0, 0, 0, 1});
    camera->setCullMask(purpose == Purpose::onAir ? SceneNode::onAirMask : ~0u);
    renderer->attachTargets();
    viewer.setSceneData(renderer->m_top.get());
    viewer.realize();
    // The GL name query and the shadow set-up below need a current context, so it is taken by hand
    // here and released again after them.
    if (!viewer.isRealized() || !context->makeCurrent())
        return noDevice(QStringLiteral("The offscreen GL context did not start"));
    // glGetString may return null; the name then stays empty and the renderer still works.
    if (const auto* name = glGetString(GL_RENDERER))
        renderer->m_deviceName = QString::fromLatin1(reinterpret_cast<const char*>(name));
    renderer->m_shadows->enableFor(context->getState()->getContextID());
    context->releaseContext();
    if (renderer->logsItsWork()) {
        console(QStringLiteral("✅ Output pipeline setup complete"));
        console(QStringLiteral("✅ Render targets configured"));
        console(
            QStringLiteral("✅ VirtualCameraRenderer initialized - OpenGL Device: ") + renderer->m_deviceName);
    }
    return renderer;
}

// The graph is m_top, then m_stage, then the scene's root. m_shadows is built from both groups, so
// it has to stay declared after them in the class.
SceneRenderer::SceneRenderer(int width, int height, Purpose purpose, std::shared_ptr<PixelBufferPool> pool)
    : m_width(width)
    , m_height(height)
    , m_purpose(purpose)
    , m_pool(std::move(pool))
    , m_viewer(std::make_unique<osgViewer::Viewer>())
    , m_top(new osg::Group)
    , m_stage(new osg::Group)
    , m_shadows(std::make_unique<SceneShadowMap>(*m_top, *m_stage))
{
    // State set on m_stage reaches whichever root hangs below it, so it is prepared once and
    // outlives a change of scene.
    prepareStageState(*m_stage->getOrCreateStateSet());
    m_top->addChild(m_stage.get());
}

// Defined here because the header only forward-declares the viewer and the shadow map, and
// unique_ptr needs the full types to delete them.
SceneRenderer::~SceneRenderer() = default;

// Reads m_width and m_height, so resize has to store the new size before calling it.
void SceneRenderer::attachTargets()
{
    // A new image for a new size: the old one may still be read by nothing, but its size is fixed.
    m_image = new osg::Image;
    m_image->allocateImage(m_width, m_height, 1, GL_BGRA, GL_UNSIGNED_BYTE);
    // The framebuffer stores RGBA; the read-back swizzles into the image's BGRA.
    m_image->setInternalTextureFormat(GL_RGBA8);
    osg::Camera* camera = m_viewer->getCamera();
    camera->setViewport(0, 0, m_width, m_height);
    // Attaching anew, with the map marked changed, makes the camera build its framebuffer object
    // again at the next picture.
    camera->detach(osg::Camera::COLOR_BUFFER);
    camera->detach(osg::Camera::DEPTH_BUFFER);
    camera->attach(osg::Camera::COLOR_BUFFER, m_image.get());
    camera->attach(osg::Camera::DEPTH_BUFFER, GL_DEPTH_COMPONENT24);
    camera->dirtyAttachmentMap();
}

std::expected<void, VirtualCameraRenderError> SceneRenderer::resize(int width, int height)
{
    // The same size again returns early and keeps the pool, the targets and the log as they are.
    if (width == m_width && height == m_height)
        return {};
    auto pool = sceneRendererPool(width, height, m_purpose, "❌ Failed to recreate color texture");
    if (!pool)
        return std::unexpected(pool.error());
    // Nothing is changed before this point, so a refused size leaves the renderer drawing as
    // before.
    m_pool = std::move(*pool);
    m_width = width;
    m_height = height;
    attachTargets();
    if (logsItsWork()) {
        // A new size sets both up again: the targets first, then the pool they are read back into.
        console(QStringLiteral("✅ Render targets configured"));
        console(QStringLiteral("✅ Output pipeline setup complete"));
        console(QStringLiteral("✅ Render size updated to ") + renderSizeText());
    }
    return {};
}

void SceneRenderer::setWireframe(bool wireframe)
{
    // Set on m_stage and not on the scene, so it stays in force when render hangs another root
    // there.
    osg::StateSet* state = m_stage->getOrCreateStateSet();
    // Over the fill mode every material sets for itself.
    if (wireframe)
        state->setAttributeAndModes(
            new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE),
            osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    else
        state->removeAttribute(osg::StateAttribute::POLYGONMODE);
}

std::expected<SharedPixelBuffer, VirtualCameraRenderError> SceneRenderer::render(
    const SceneNode& root, const SceneNode& cameraNode)
{
    // A node without a camera is drawn with a default SceneCamera instead of failing.
    return render(root, cameraNode.worldTransform(), cameraNode.camera().value_or(SceneCamera {}));
}

std::expected<SharedPixelBuffer, VirtualCameraRenderError> SceneRenderer::renderWithEffects(
    const SceneNode& root, const SceneNode& cameraNode, const QVariantMap& effects)
{
    if (!effects.isEmpty()) {
        QStringList names;
        for (const QString& name : effects.keys())
            names << QLatin1Char('"') + name + QLatin1Char('"');
        console(QStringLiteral("🎨 Effects applied: [") + names.join(QStringLiteral(", ")) + QLatin1Char(']'));
    }
    return render(root, cameraNode);
}

std::expected<SharedPixelBuffer, VirtualCameraRenderError> SceneRenderer::render(
    const SceneNode& root, const osg::Matrixd& cameraWorldTransform, const SceneCamera& lens)
{
    const auto start = std::chrono::steady_clock::now();
    osg::Camera* camera = m_viewer->getCamera();
    if (const osg::GraphicsContext* context = camera->getGraphicsContext(); !context || !context->valid())
        return failPicture(VirtualCameraRenderError::commandBufferCreationFailed);
    // Taken before any drawing, so a picture with no buffer to go into costs no frame. Every later
    // failure gives the buffer up when this local goes.
    auto buffer = m_pool->makePixelBuffer();
    if (!buffer)
        return failPicture(VirtualCameraRenderError::pixelBufferConversionFailed);

    // The graph is touched only when the root differs from the last one. The last root stays
    // attached after the picture, so m_stage holds a reference to it until another takes its
    // place.
    if (m_stage->getNumChildren() != 1 || m_stage->getChild(0) != root.osgNode()) {
        m_stage->removeChildren(0, m_stage->getNumChildren());
        m_stage->addChild(root.osgNode());
    }
    const osg::Matrixd view = osg::Matrixd::inverse(cameraWorldTransform);
    // lightStage runs first, as its result is an argument of follow; both have to finish before
    // frame() draws with what they set.
    m_shadows->follow(root, view, lightStage(*m_stage->getOrCreateStateSet(), root, view));
    camera->setViewMatrix(view);
    // The cast keeps the aspect from integer division: 1920 by 1080 gives 1.78, not 1.
    camera->setProjectionMatrix(lens.projection(static_cast<double>(m_width) / m_height));
    // The read-back marks the image changed; unchanged, the frame drew nothing.
    const unsigned int readBefore = m_image->getModifiedCount();
    m_viewer->frame();
    if (m_image->getModifiedCount() == readBefore)
        return failPicture(VirtualCameraRenderError::renderingFailed);

    // GL's rows run bottom-up.
    PixelBuffer::Plane plane = (*buffer)->mutablePlane(0);
    const std::size_t rowBytes = static_cast<std::size_t>(m_width) * 4;
    // Copies row by row because the order is reversed and each side advances by its own stride. At
    // 1920 by 1080 a row is 7680 bytes, and row 0 of the buffer comes from row 1079 of the image.
    for (int row = 0; row < m_height; ++row)
        std::memcpy(plane.data + plane.bytesPerRow * row, m_image->data(0, m_height - 1 - row), rowBytes);
    trackPerformance(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return SharedPixelBuffer(std::move(*buffer));
}

// A spell ends with the next drawn picture, when trackPerformance clears the flag. Fail, fail,
// draw, fail logs twice; a different error within one spell is returned but not logged.
std::unexpected<VirtualCameraRenderError> SceneRenderer::failPicture(VirtualCameraRenderError error)
{
    // While buses hold every buffer, pictures fail many times a second: one say per spell.
    if (!m_isFailing) {
        if (error == VirtualCameraRenderError::commandBufferCreationFailed) {
            console(QStringLiteral("❌ Failed to create command buffer"));
        } else if (error == VirtualCameraRenderError::pixelBufferConversionFailed) {
            console(QStringLiteral("❌ Failed to create pixel buffer from pool"));
            console(QStringLiteral("❌ Failed to convert OpenGL texture to pixel buffer"));
        } else {
            console(QStringLiteral("❌ Virtual camera render failed: ")
                + QString::fromUtf8(virtualCameraRenderErrorText(error)));
        }
    }
    m_isFailing = true;
    return std::unexpected(error);
}

// Reached only by drawn pictures, so failures neither count nor change the rate. The rate is the
// inverse of one picture's time, not how often pictures are asked for: 0.02 seconds logs 50.0 FPS
// and 20.00ms, at pictures 60, 120 and so on.
void SceneRenderer::trackPerformance(double frameSeconds)
{
    m_isFailing = false;
    ++m_frameCount;
    if (logsItsWork() && m_frameCount % framesPerPerformanceLine == 0)
        console(QStringLiteral("🎥 Virtual Camera Performance - Frame: %1, FPS: %2, Frame Time: %3ms")
                    .arg(m_frameCount)
                    .arg(QString::number(1 / frameSeconds, 'f', 1),
                        QString::number(frameSeconds * 1000, 'f', 2)));
    m_lastFrameSeconds = frameSeconds;
}

void SceneRenderer::integrateWithBaseRenderer(const QVariant&)
{
    console(QStringLiteral("🔗 BaseRenderer integration ready"));
}

void SceneRenderer::integrateWithPreviewRenderer(const QVariant&)
{
    console(QStringLiteral("🔗 PreviewRenderer integration ready"));
}

void SceneRenderer::integrateWithMainRenderer(const QVariant&)
{
    console(QStringLiteral("🔗 MainRenderer integration ready"));
}

bool SceneRenderer::drawsShadows() const
{
    return m_shadows->isEnabled();
}

QString SceneRenderer::renderSizeText() const
{
    // The ".0" is plain text after each whole number: 1920 by 1080 reads (1920.0, 1080.0).
    return QStringLiteral("(%1.0, %2.0)").arg(m_width).arg(m_height);
}

std::size_t SceneRenderer::allocatedBytes() const
{
    // The framebuffer's colour and 24-bit depth (kept in 32 bits) beside the image read back into.
    const std::size_t target = static_cast<std::size_t>(m_width) * m_height * 4;
    // At 1920 by 1080 a target is 8,294,400 bytes; two of them and an image of the same size make
    // 24,883,200 before the pool's buffers are added.
    return 2 * target + m_image->getTotalSizeInBytes() + m_pool->stats().bytes;
}

// Reads the image and the pool, which resize replaces, so it belongs on the renderer's thread;
// SceneRenderThread keeps the finished text for other threads. The memory divides by 1024 twice,
// so 24,883,200 bytes show as 23.7MB.
QString SceneRenderer::deviceInfo() const
{
    return QStringLiteral("🎥 Virtual Camera Renderer Info:\nDevice: %1\nRender Size: %2\nCurrent FPS: %3\n"
                          "Frames Rendered: %4\nMemory Usage: %5MB")
        .arg(m_deviceName, renderSizeText(), QString::number(currentFPS(), 'f', 1))
        .arg(m_frameCount)
        .arg(QString::number(static_cast<double>(allocatedBytes()) / 1024 / 1024, 'f', 1));
}

} // namespace tessaroy::platform
