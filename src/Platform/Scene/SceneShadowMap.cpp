#include "Platform/Scene/SceneShadowMap.h"

#include "Platform/Log/Logger.h"

#include <osg/Camera>
#include <osg/ColorMask>
#include <osg/ComputeBoundsVisitor>
#include <osg/GLExtensions>
#include <osg/PolygonOffset>
#include <osg/Program>
#include <osg/Shader>
#include <osg/Texture2D>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace tessaroy::platform {

namespace {

// Depth only: the casters' materials and pictures do not matter to the map.
constexpr const char* shadowVertexShader = R"(#version 120
void main()
{
    gl_Position = ftransform();
}
)";

constexpr const char* shadowFragmentShader = R"(#version 120
void main()
{
    gl_FragColor = vec4(1.0);
}
)";

// The widest a single map may look from a spot or omni light; past it the map's texels grow too
// coarse to show a shadow's shape.
constexpr double widestShadowDegrees = 150;
// Where a map looks from inside the casters it cannot see them all; the nearest it starts.
constexpr double nearestShadowMetres = 0.05;

double shadowDegrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

// The light's view and projection for a map around `casters` (scene space).
std::pair<osg::Matrixd, osg::Matrixd> shadowFrustum(
    const ShadowingLight& light, const osg::BoundingSphere& casters)
{
    const osg::Matrixd& world = light.worldTransform;
    // Lights shine along their node's -Z.
    osg::Vec3d along = -osg::Matrixd::transform3x3(osg::Vec3d(0, 0, 1), world);
    along.normalize();
    const osg::Vec3d centre = casters.center();
    const double radius = std::max<double>(casters.radius(), nearestShadowMetres);
    auto upFor = [](const osg::Vec3d& direction) {
        return std::abs(direction.y()) > 0.99 ? osg::Vec3d(0, 0, 1) : osg::Vec3d(0, 1, 0);
    };
    if (light.light.kind == SceneLight::Kind::directional) {
        const osg::Vec3d eye = centre - along * (2 * radius);
        return {osg::Matrixd::lookAt(eye, centre, upFor(along)),
            osg::Matrixd::ortho(-radius, radius, -radius, radius, radius * 0.9, radius * 3.1)};
    }
    const osg::Vec3d eye = osg::Vec3d() * world;
    const double distance = (centre - eye).length();
    double degrees = widestShadowDegrees;
    osg::Vec3d looking = along;
    if (light.light.kind == SceneLight::Kind::spot) {
        degrees = std::min(light.light.spotAngle + 2, widestShadowDegrees);
    } else if (distance > radius) {
        looking = (centre - eye) / distance;
        degrees = std::min(2 * shadowDegrees(std::asin(radius / distance)) + 2, widestShadowDegrees);
    } else if (distance > 0) {
        looking = (centre - eye) / distance;
    }
    const double nearest = std::max(nearestShadowMetres, distance - radius);
    const double farthest = std::max(nearest * 2, distance + radius);
    return {osg::Matrixd::lookAt(eye, eye + looking, upFor(looking)),
        osg::Matrixd::perspective(degrees, 1, nearest, farthest)};
}

} // namespace

std::optional<QString> SceneShadowMap::missingFor(const Capabilities& capabilities)
{
    if (capabilities.glslVersion < 1.2f)
        return QStringLiteral("GLSL 1.20");
    if (!capabilities.framebufferObjects)
        return QStringLiteral("framebuffer objects");
    if (!capabilities.depthTextures)
        return QStringLiteral("depth textures");
    if (!capabilities.shadowComparison)
        return QStringLiteral("depth comparison");
    return std::nullopt;
}

SceneShadowMap::SceneShadowMap(osg::Group& top, osg::Group& stage)
    : m_top(top)
    , m_stage(stage)
    , m_camera(new osg::Camera)
    , m_map(new osg::Texture2D)
    , m_plainProgram(stageProgram(false))
    , m_shadowedProgram(stageProgram(true))
{
    m_map->setTextureSize(mapSide, mapSide);
    m_map->setInternalFormat(GL_DEPTH_COMPONENT24);
    m_map->setSourceFormat(GL_DEPTH_COMPONENT);
    m_map->setSourceType(GL_UNSIGNED_INT);
    // One comparison a pixel: Mesa's four for a softened edge cost a tenth more per frame at 1080p.
    m_map->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
    m_map->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
    // Off the map nothing stands in the light: its border lies at the far end.
    m_map->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_BORDER);
    m_map->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_BORDER);
    m_map->setBorderColor(osg::Vec4d(1, 1, 1, 1));
    m_map->setShadowComparison(true);
    m_map->setShadowCompareFunc(osg::Texture::LEQUAL);
    m_map->setShadowTextureMode(osg::Texture::LUMINANCE);

    m_camera->setRenderOrder(osg::Camera::PRE_RENDER);
    m_camera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
    m_camera->setReferenceFrame(osg::Camera::ABSOLUTE_RF);
    m_camera->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
    m_camera->setViewport(0, 0, mapSide, mapSide);
    m_camera->setClearMask(GL_DEPTH_BUFFER_BIT);
    // Its own cull mask and depth range, not those of the picture's camera.
    m_camera->setInheritanceMask(m_camera->getInheritanceMask() & ~osg::CullSettings::CULL_MASK
        & ~osg::CullSettings::COMPUTE_NEAR_FAR_MODE);
    m_camera->setCullMask(SceneNode::shadowCasterMask);
    m_camera->setDrawBuffer(GL_NONE);
    m_camera->setReadBuffer(GL_NONE);
    m_camera->attach(osg::Camera::DEPTH_BUFFER, m_map.get());
    osg::StateSet* depth = m_camera->getOrCreateStateSet();
    osg::ref_ptr<osg::Program> program = new osg::Program;
    program->addShader(new osg::Shader(osg::Shader::VERTEX, shadowVertexShader));
    program->addShader(new osg::Shader(osg::Shader::FRAGMENT, shadowFragmentShader));
    const auto over = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
    depth->setAttributeAndModes(program.get(), over);
    depth->setAttributeAndModes(new osg::ColorMask(false, false, false, false), over);
    // Pushed back a little so a lit surface does not shadow itself.
    depth->setAttributeAndModes(new osg::PolygonOffset(2.0f, 4.0f), over);
    depth->setMode(GL_DEPTH_TEST, over);
    depth->setMode(GL_BLEND, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    depth->setMode(GL_CULL_FACE, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
}

SceneShadowMap::~SceneShadowMap() = default;

bool SceneShadowMap::enableFor(unsigned contextID)
{
    const osg::GLExtensions* gl = osg::GLExtensions::Get(contextID, true);
    const auto missing = gl ? missingFor({.glslVersion = gl->isGlslSupported ? gl->glslLanguageVersion : 0,
                             .framebufferObjects = gl->isFrameBufferObjectSupported,
                             .depthTextures = gl->glVersion >= 1.4f
                                 || osg::isGLExtensionSupported(contextID, "GL_ARB_depth_texture"),
                             .shadowComparison = gl->isShadowSupported})
                            : std::optional(QStringLiteral("a GL context"));
    m_enabled = !missing;
    if (missing) {
        static std::atomic_bool told = false;
        if (!told.exchange(true)) {
            static const Logger log("com.tessaroy", "VirtualStudio");
            log.notice(
                "Stage lights cast no shadows: the renderer has no {}", logPublic(missing->toStdString()));
        }
        m_top.removeChild(m_camera.get());
        m_stage.getOrCreateStateSet()->removeTextureAttribute(
            stageShadowMapUnit, osg::StateAttribute::TEXTURE);
        return false;
    }
    if (!m_top.containsNode(m_camera.get()))
        m_top.insertChild(0, m_camera.get());
    m_stage.getOrCreateStateSet()->setTextureAttribute(
        stageShadowMapUnit, m_map.get(), osg::StateAttribute::ON);
    return true;
}

void SceneShadowMap::follow(
    const SceneNode& root, const osg::Matrixd& viewMatrix, const std::optional<ShadowingLight>& light)
{
    if (!m_enabled)
        return;
    if (m_camera->getNumChildren() != 1 || m_camera->getChild(0) != root.osgNode()) {
        m_camera->removeChildren(0, m_camera->getNumChildren());
        m_camera->addChild(root.osgNode());
    }
    osg::ComputeBoundsVisitor casters;
    casters.setTraversalMask(SceneNode::shadowCasterMask);
    root.osgNode()->accept(casters);
    const osg::BoundingBox& box = casters.getBoundingBox();
    // Without a light or anything to cast, the pass is skipped and the stage keeps its plain
    // program, which costs less.
    const bool drawn = light && box.valid();
    m_camera->setNodeMask(drawn ? ~0u : 0u);
    osg::StateSet* state = m_stage.getOrCreateStateSet();
    state->setAttributeAndModes(
        drawn ? m_shadowedProgram.get() : m_plainProgram.get(), osg::StateAttribute::ON);
    if (!drawn)
        return;
    const auto [view, projection] = shadowFrustum(*light, osg::BoundingSphere(box));
    m_camera->setViewMatrix(view);
    m_camera->setProjectionMatrix(projection);
    // Eye space of the picture to the map's texture space: [-1, 1] to [0, 1] on every axis.
    const osg::Matrixd toMap = osg::Matrixd::inverse(viewMatrix) * view * projection
        * osg::Matrixd::scale(0.5, 0.5, 0.5) * osg::Matrixd::translate(0.5, 0.5, 0.5);
    state->getOrCreateUniform(stageShadowMatrixUniform, osg::Uniform::FLOAT_MAT4)->set(osg::Matrixf(toMap));
    state->getOrCreateUniform(stageShadowedLightUniform, osg::Uniform::INT)->set(light->index);
}

} // namespace tessaroy::platform
