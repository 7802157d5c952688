/*
 * Draws through an embedded OSG viewer whose scene is one top group, holding the stage and, once
 * enabled, the shadow pass ahead of it. Each render hangs the caller's root under the stage,
 * brings lights and shadow up to date for that view, then runs a single frame. Resizing and
 * wireframe only change state that the next render uses.
 */
#include "Platform/Scene/SceneView.h"

#include "Platform/Scene/SceneLighting.h"
#include "Platform/Scene/SceneShadowMap.h"

#include <osg/PolygonMode>
#include <osg/MatrixTransform>
#include <osgViewer/Viewer>

#include <algorithm>

namespace tessaroy::platform {

SceneView::SceneView(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_viewer(std::make_unique<osgViewer::Viewer>())
    , m_top(new osg::Group)
    , m_stage(new osg::Group)
    , m_shadows(std::make_unique<SceneShadowMap>(*m_top, *m_stage))
{
    m_window = m_viewer->setUpViewerAsEmbeddedInWindow(0, 0, width, height);
    // Culling and drawing stay inside frame(), on the calling thread, where the context is
    // current.
    m_viewer->setThreadingModel(osgViewer::Viewer::SingleThreaded);
    m_viewer->setLightingMode(osg::View::NO_LIGHT);
    // The picture is drawn only when the owner asks; OSG must not wait for events or vsync.
    m_viewer->setRunFrameScheme(osgViewer::ViewerBase::ON_DEMAND);
    m_viewer->setKeyEventSetsDone(0);
    osg::Camera* camera = m_viewer->getCamera();
    // Keeps the lens's own near and far planes, which OSG would otherwise replace with ones worked
    // out from the scene's bounds.
    camera->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
    camera->setClearColor({0, 0, 0, 1});
    prepareStageState(*m_stage->getOrCreateStateSet());
    m_top->addChild(m_stage.get());
    m_viewer->setSceneData(m_top.get());
    m_viewer->realize();
}

SceneView::~SceneView() = default;

void SceneView::resize(int width, int height)
{
    m_width = width;
    m_height = height;
    m_window->resized(0, 0, width, height);
    m_viewer->getCamera()->setViewport(0, 0, width, height);
}

void SceneView::setWireframe(bool wireframe)
{
    osg::StateSet* state = m_stage->getOrCreateStateSet();
    // Over the fill mode every material sets for itself.
    if (wireframe)
        state->setAttributeAndModes(new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE),
            osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    else
        state->removeAttribute(osg::StateAttribute::POLYGONMODE);
}

void SceneView::render(const SceneNode& root, const SceneNode& cameraNode, unsigned framebuffer)
{
    // The children are swapped only when the root's node differs from the last one drawn.
    if (m_stage->getNumChildren() != 1 || m_stage->getChild(0) != root.osgNode()) {
        m_stage->removeChildren(0, m_stage->getNumChildren());
        m_stage->addChild(root.osgNode());
    }
    const osg::Matrixd view = osg::Matrixd::inverse(cameraNode.worldTransform());
    // The first picture is the first moment the context is sure to be current.
    if (!m_shadowsAsked) {
        m_shadows->enableFor(m_window->getState()->getContextID());
        m_shadowsAsked = true;
    }
    // Must come before frame(): the shadow pass and the stage's uniforms are drawn with what is
    // set here, and the shadow matrix depends on this view.
    m_shadows->follow(root, view, lightStage(*m_stage->getOrCreateStateSet(), root, view));
    // Where OSG returns after drawing into a framebuffer object of its own, as the shadow pass
    // does.
    m_window->setDefaultFboId(framebuffer);
    const SceneCamera lens = cameraNode.camera().value_or(SceneCamera {});
    osg::Camera* camera = m_viewer->getCamera();
    camera->setViewMatrix(view);
    // A height of 0 counts as 1, so the aspect ratio never divides by zero; 1920 by 1080 gives
    // about 1.78.
    camera->setProjectionMatrix(lens.projection(static_cast<double>(m_width) / std::max(1, m_height)));
    m_viewer->frame();
}

} // namespace tessaroy::platform
