// Draws a scene from one of its camera nodes into BGRA pixel buffers, offscreen: a pbuffer context
// on the X display of $DISPLAY (Mesa renders it without a GPU) with a framebuffer-object camera
// whose picture is read back into a buffer from a pool. Pictures for the program draw what goes on
// air only (nodes marked editor-only are culled); the editor's draw its aids too. The key light casts its
// shadow where the GL allows. An on-air renderer logs its set-up, its rate every 60 pictures and its
// new sizes. Every call on the thread that made it, which owns the GL context.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Gfx/PixelBufferPool.h"
#include "Platform/Scene/SceneNode.h"
#include "Platform/Scene/VirtualCameraRenderError.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>

namespace osg {
class Group;
}

namespace osgViewer {
class Viewer;
}

namespace tessaroy::platform {

class SceneShadowMap;

class SceneRenderer {
public:
    // GL's framebuffers go no larger on the renderers we meet; a larger picture is refused.
    static constexpr int maximumSide = 8192;

    // The program's pictures are held downstream (bus, monitors, recorder) for a while; an
    // editor's are shown and let go.
    enum class Purpose { onAir, editing };

    static constexpr std::uint64_t framesPerPerformanceLine = 60;

    // Fails on a size that is not positive or past `maximumSide` (no textures), and when no GL
    // context can be made (no display, no GLX: no device); the log says which in detail.
    static std::expected<std::unique_ptr<SceneRenderer>, VirtualCameraRenderError> make(
        int width, int height, Purpose purpose = Purpose::onAir);
    ~SceneRenderer();

    int width() const { return m_width; }
    int height() const { return m_height; }
    // A new size for the next picture, logged; the current size stays when it is refused. Buffers
    // already handed out keep theirs.
    std::expected<void, VirtualCameraRenderError> resize(int width, int height);
    // Lines instead of filled faces, from the next picture on.
    void setWireframe(bool wireframe);

    // One picture of `root` through `cameraNode` (a node carrying a camera, somewhere under root);
    // fails when the pool has no free buffer, the GL context is gone or nothing was read back. A
    // failed picture counts in no statistic.
    std::expected<SharedPixelBuffer, VirtualCameraRenderError> render(
        const SceneNode& root, const SceneNode& cameraNode);
    // The same through a camera at `cameraWorldTransform` with `lens`.
    std::expected<SharedPixelBuffer, VirtualCameraRenderError> render(
        const SceneNode& root, const osg::Matrixd& cameraWorldTransform, const SceneCamera& lens);
    // The same picture; the effects' names are logged, none is drawn yet.
    std::expected<SharedPixelBuffer, VirtualCameraRenderError> renderWithEffects(
        const SceneNode& root, const SceneNode& cameraNode, const QVariantMap& effects);

    // A renderer that could be made draws: it is ready from the start.
    bool isReady() const { return true; }
    // The other renderers of the program need nothing of this one yet; each call only says so in the
    // log, whatever it is given.
    static void integrateWithBaseRenderer(const QVariant& renderer);
    static void integrateWithPreviewRenderer(const QVariant& renderer);
    static void integrateWithMainRenderer(const QVariant& renderer);

    std::uint64_t frameCount() const { return m_frameCount; }
    // Of the last picture drawn, read back included.
    double lastFrameSeconds() const { return m_lastFrameSeconds; }
    // 0 before the first picture.
    double currentFPS() const { return m_lastFrameSeconds > 0 ? 1 / m_lastFrameSeconds : 0; }
    // The GL renderer's own name ("llvmpipe (LLVM 15.0.6, 256 bits)" on Mesa without a GPU).
    const QString& deviceName() const { return m_deviceName; }
    // Device, size, rate, frames and memory, one a line.
    QString deviceInfo() const;
    // What this renderer holds: its targets, the picture read back and its pool's buffers.
    std::size_t allocatedBytes() const;
    // Whether this renderer's GL draws shadows.
    bool drawsShadows() const;

private:
    SceneRenderer(int width, int height, Purpose purpose, std::shared_ptr<PixelBufferPool> pool);
    void attachTargets();
    // An editor's view draws and resizes all the time it is open: only the program's renderer
    // is worth the log.
    bool logsItsWork() const { return m_purpose == Purpose::onAir; }
    QString renderSizeText() const;
    std::unexpected<VirtualCameraRenderError> failPicture(VirtualCameraRenderError error);
    void trackPerformance(double frameSeconds);

    int m_width;
    int m_height;
    Purpose m_purpose;
    std::shared_ptr<PixelBufferPool> m_pool;
    std::unique_ptr<osgViewer::Viewer> m_viewer;
    osg::ref_ptr<osg::Group> m_top;
    osg::ref_ptr<osg::Group> m_stage;
    std::unique_ptr<SceneShadowMap> m_shadows;
    osg::ref_ptr<osg::Image> m_image;
    QString m_deviceName;
    std::uint64_t m_frameCount = 0;
    double m_lastFrameSeconds = 0;
    bool m_isFailing = false;
};

} // namespace tessaroy::platform
