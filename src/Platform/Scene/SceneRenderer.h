// Draws a scene from one of its camera nodes into BGRA pixel buffers, offscreen: a pbuffer context
// on the X display of $DISPLAY (Mesa renders it without a GPU) with a framebuffer-object camera
// whose picture is read back into a buffer from a pool. Every call on the thread that made it,
// which owns the GL context.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Gfx/PixelBufferPool.h"
#include "Platform/Scene/SceneNode.h"

#include <QString>

#include <expected>
#include <memory>

namespace osg {
class Group;
}

namespace osgViewer {
class Viewer;
}

namespace tessaroy::platform {

class SceneRenderer {
public:
    // Fails when no GL context can be made (no display, no GLX).
    static std::expected<std::unique_ptr<SceneRenderer>, QString> make(int width, int height);
    ~SceneRenderer();

    int width() const { return m_width; }
    int height() const { return m_height; }

    // One picture of `root` through `cameraNode` (a node carrying a camera, somewhere under root);
    // fails when the pool has no free buffer.
    std::expected<SharedPixelBuffer, QString> render(const SceneNode& root, const SceneNode& cameraNode);

private:
    SceneRenderer(int width, int height, std::shared_ptr<PixelBufferPool> pool);

    int m_width;
    int m_height;
    std::shared_ptr<PixelBufferPool> m_pool;
    std::unique_ptr<osgViewer::Viewer> m_viewer;
    osg::ref_ptr<osg::Group> m_stage;
    osg::ref_ptr<osg::Image> m_image;
};

} // namespace tessaroy::platform
