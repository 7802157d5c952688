// Draws a scene through one of its camera nodes into the GL context that is current at the call
// and into its framebuffer of the caller's choosing (a Qt GL widget's), through an OSG window
// embedded in that context. The caller decides when a frame is drawn, so nothing renders unless
// asked. The key light casts its shadow where the GL allows. Every call on the thread of that
// context, with the context current.
#pragma once

#include "Platform/Scene/SceneNode.h"

#include <memory>

namespace osg {
class Group;
}

namespace osgViewer {
class Viewer;
class GraphicsWindowEmbedded;
}

namespace tessaroy::platform {

class SceneShadowMap;

class SceneView {
public:
    SceneView(int width, int height);
    ~SceneView();

    void resize(int width, int height);
    // Lines instead of filled faces.
    void setWireframe(bool wireframe);
    void render(const SceneNode& root, const SceneNode& cameraNode, unsigned framebuffer);

private:
    int m_width;
    int m_height;
    std::unique_ptr<osgViewer::Viewer> m_viewer;
    osg::ref_ptr<osgViewer::GraphicsWindowEmbedded> m_window;
    osg::ref_ptr<osg::Group> m_top;
    osg::ref_ptr<osg::Group> m_stage;
    std::unique_ptr<SceneShadowMap> m_shadows;
    bool m_shadowsAsked = false;
};

} // namespace tessaroy::platform
