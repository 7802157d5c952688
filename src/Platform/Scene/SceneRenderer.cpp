#include "Platform/Scene/SceneRenderer.h"

#include "Platform/Scene/SceneLighting.h"
#include "Platform/Scene/SceneShadowMap.h"

#include <osg/MatrixTransform>
#include <osg/PolygonMode>
#include <osgViewer/Viewer>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace tessaroy::platform {

namespace {

// Pictures held downstream before a render is refused: by the bus, monitors and recorder on air,
// by the view showing one while the next is drawn in an editor.
int sceneRendererPoolCapacity(SceneRenderer::Purpose purpose)
{
    return purpose == SceneRenderer::Purpose::onAir ? 8 : 3;
}

std::expected<std::shared_ptr<PixelBufferPool>, QString> sceneRendererPool(
    int width, int height, SceneRenderer::Purpose purpose)
{
    if (width <= 0 || height <= 0 || width > SceneRenderer::maximumSide
        || height > SceneRenderer::maximumSide)
        return std::unexpected(QStringLiteral("no picture of %1x%2 can be drawn").arg(width).arg(height));
    auto pool
        = PixelBufferPool::make(PixelBufferFormat::bgra8, width, height, sceneRendererPoolCapacity(purpose));
    if (!pool)
        return std::unexpected(QStringLiteral("no pixel buffers of %1x%2").arg(width).arg(height));
    return std::move(*pool);
}

// A GL context without a window on the X display of $DISPLAY, not yet realized.
std::expected<osg::ref_ptr<osg::GraphicsContext>, QString> offscreenContext()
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
        return std::unexpected(QStringLiteral("no offscreen GL context on display \"%1\"")
                                   .arg(QString::fromStdString(traits->displayName())));
    return context;
}

} // namespace

std::expected<std::unique_ptr<SceneRenderer>, QString> SceneRenderer::make(
    int width, int height, Purpose purpose)
{
    auto pool = sceneRendererPool(width, height, purpose);
    if (!pool)
        return std::unexpected(pool.error());
    std::unique_ptr<SceneRenderer> renderer(new SceneRenderer(width, height, purpose, std::move(*pool)));
    auto made = offscreenContext();
    if (!made)
        return std::unexpected(made.error());
    const osg::ref_ptr<osg::GraphicsContext> context = *made;

    auto& viewer = *renderer->m_viewer;
    viewer.setThreadingModel(osgViewer::Viewer::SingleThreaded);
    viewer.setLightingMode(osg::View::NO_LIGHT);
    // The context is let go after each picture, so no other GL user of the thread finds it current.
    viewer.setReleaseContextAtEndOfFrameHint(true);
    osg::Camera* camera = viewer.getCamera();
    camera->setGraphicsContext(context.get());
    camera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
    camera->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
    camera->setClearColor({0, 0, 0, 1});
    camera->setCullMask(purpose == Purpose::onAir ? SceneNode::onAirMask : ~0u);
    renderer->attachTargets();
    viewer.setSceneData(renderer->m_top.get());
    viewer.realize();
    if (!viewer.isRealized() || !context->makeCurrent())
        return std::unexpected(QStringLiteral("the offscreen GL context did not start"));
    if (const auto* name = glGetString(GL_RENDERER))
        renderer->m_deviceName = QString::fromLatin1(reinterpret_cast<const char*>(name));
    renderer->m_shadows->enableFor(context->getState()->getContextID());
    context->releaseContext();
    return renderer;
}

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
    prepareStageState(*m_stage->getOrCreateStateSet());
    m_top->addChild(m_stage.get());
}

SceneRenderer::~SceneRenderer() = default;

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

std::expected<void, QString> SceneRenderer::resize(int width, int height)
{
    if (width == m_width && height == m_height)
        return {};
    auto pool = sceneRendererPool(width, height, m_purpose);
    if (!pool)
        return std::unexpected(pool.error());
    m_pool = std::move(*pool);
    m_width = width;
    m_height = height;
    attachTargets();
    return {};
}

void SceneRenderer::setWireframe(bool wireframe)
{
    osg::StateSet* state = m_stage->getOrCreateStateSet();
    // Over the fill mode every material sets for itself.
    if (wireframe)
        state->setAttributeAndModes(
            new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE),
            osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    else
        state->removeAttribute(osg::StateAttribute::POLYGONMODE);
}

std::expected<SharedPixelBuffer, QString> SceneRenderer::render(
    const SceneNode& root, const SceneNode& cameraNode)
{
    return render(root, cameraNode.worldTransform(), cameraNode.camera().value_or(SceneCamera {}));
}

std::expected<SharedPixelBuffer, QString> SceneRenderer::render(
    const SceneNode& root, const osg::Matrixd& cameraWorldTransform, const SceneCamera& lens)
{
    const auto start = std::chrono::steady_clock::now();
    auto buffer = m_pool->makePixelBuffer();
    if (!buffer)
        return std::unexpected(QStringLiteral("no free pixel buffer"));

    if (m_stage->getNumChildren() != 1 || m_stage->getChild(0) != root.osgNode()) {
        m_stage->removeChildren(0, m_stage->getNumChildren());
        m_stage->addChild(root.osgNode());
    }
    const osg::Matrixd view = osg::Matrixd::inverse(cameraWorldTransform);
    m_shadows->follow(root, view, lightStage(*m_stage->getOrCreateStateSet(), root, view));
    osg::Camera* camera = m_viewer->getCamera();
    camera->setViewMatrix(view);
    camera->setProjectionMatrix(lens.projection(static_cast<double>(m_width) / m_height));
    m_viewer->frame();

    // GL's rows run bottom-up.
    PixelBuffer::Plane plane = (*buffer)->mutablePlane(0);
    const std::size_t rowBytes = static_cast<std::size_t>(m_width) * 4;
    for (int row = 0; row < m_height; ++row)
        std::memcpy(plane.data + plane.bytesPerRow * row, m_image->data(0, m_height - 1 - row), rowBytes);
    ++m_frameCount;
    m_lastFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return SharedPixelBuffer(std::move(*buffer));
}

bool SceneRenderer::drawsShadows() const
{
    return m_shadows->isEnabled();
}

QString SceneRenderer::deviceInfo() const
{
    return QStringLiteral("🎥 Virtual Camera Renderer Info:\nDevice: %1\nRender Size: (%2.0, %3.0)\nCurrent "
                          "FPS: %4\nFrames Rendered: %5")
        .arg(m_deviceName)
        .arg(m_width)
        .arg(m_height)
        .arg(QString::number(currentFPS(), 'f', 1))
        .arg(m_frameCount);
}

} // namespace tessaroy::platform
