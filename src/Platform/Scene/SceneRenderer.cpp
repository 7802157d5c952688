#include "Platform/Scene/SceneRenderer.h"

#include "Platform/Scene/SceneLighting.h"

#include <osg/MatrixTransform>
#include <osgViewer/Viewer>

#include <algorithm>
#include <cstring>

namespace tessaroy::platform {

std::expected<std::unique_ptr<SceneRenderer>, QString> SceneRenderer::make(int width, int height)
{
    auto pool = PixelBufferPool::make(PixelBufferFormat::bgra8, width, height, 8);
    if (!pool)
        return std::unexpected(QStringLiteral("no pixel buffers of %1x%2").arg(width).arg(height));
    std::unique_ptr<SceneRenderer> renderer(new SceneRenderer(width, height, std::move(*pool)));

    osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
    // Without it OSG opens ":0" whatever $DISPLAY says.
    traits->readDISPLAY();
    traits->setUndefinedScreenDetailsToDefaultScreen();
    traits->width = width;
    traits->height = height;
    traits->pbuffer = true;
    traits->doubleBuffer = false;
    traits->windowDecoration = false;
    osg::ref_ptr<osg::GraphicsContext> context = osg::GraphicsContext::createGraphicsContext(traits.get());
    if (!context)
        return std::unexpected(QStringLiteral("no offscreen GL context on display \"%1\"")
                .arg(QString::fromStdString(traits->displayName())));

    auto& viewer = *renderer->m_viewer;
    viewer.setThreadingModel(osgViewer::Viewer::SingleThreaded);
    viewer.setLightingMode(osg::View::NO_LIGHT);
    osg::Camera* camera = viewer.getCamera();
    camera->setGraphicsContext(context.get());
    camera->setViewport(0, 0, width, height);
    camera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
    camera->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
    camera->setClearColor({0, 0, 0, 1});
    renderer->m_image->allocateImage(width, height, 1, GL_BGRA, GL_UNSIGNED_BYTE);
    // The framebuffer stores RGBA; the read-back swizzles into the image's BGRA.
    renderer->m_image->setInternalTextureFormat(GL_RGBA8);
    camera->attach(osg::Camera::COLOR_BUFFER, renderer->m_image.get());
    camera->attach(osg::Camera::DEPTH_BUFFER, GL_DEPTH_COMPONENT24);
    viewer.setSceneData(renderer->m_stage.get());
    viewer.realize();
    if (!viewer.isRealized())
        return std::unexpected(QStringLiteral("the offscreen GL context did not start"));
    return renderer;
}

SceneRenderer::SceneRenderer(int width, int height, std::shared_ptr<PixelBufferPool> pool)
    : m_width(width)
    , m_height(height)
    , m_pool(std::move(pool))
    , m_viewer(std::make_unique<osgViewer::Viewer>())
    , m_stage(new osg::Group)
    , m_image(new osg::Image)
{
    prepareStageState(*m_stage->getOrCreateStateSet());
}

SceneRenderer::~SceneRenderer() = default;

std::expected<SharedPixelBuffer, QString> SceneRenderer::render(const SceneNode& root, const SceneNode& cameraNode)
{
    auto buffer = m_pool->makePixelBuffer();
    if (!buffer)
        return std::unexpected(QStringLiteral("no free pixel buffer"));

    if (m_stage->getNumChildren() != 1 || m_stage->getChild(0) != root.osgNode()) {
        m_stage->removeChildren(0, m_stage->getNumChildren());
        m_stage->addChild(root.osgNode());
    }
    lightStage(*m_stage->getOrCreateStateSet(), root);
    const SceneCamera lens = cameraNode.camera().value_or(SceneCamera {});
    osg::Camera* camera = m_viewer->getCamera();
    camera->setViewMatrix(osg::Matrixd::inverse(cameraNode.worldTransform()));
    camera->setProjectionMatrix(lens.projection(static_cast<double>(m_width) / m_height));
    m_viewer->frame();

    // GL's rows run bottom-up.
    PixelBuffer::Plane plane = (*buffer)->mutablePlane(0);
    const std::size_t rowBytes = static_cast<std::size_t>(m_width) * 4;
    for (int row = 0; row < m_height; ++row)
        std::memcpy(plane.data + plane.bytesPerRow * row, m_image->data(0, m_height - 1 - row), rowBytes);
    return SharedPixelBuffer(std::move(*buffer));
}

} // namespace tessaroy::platform
