// The shadow of a stage's key light (`lightStage` picks it): a depth picture of what casts shadows
// (nodes with `SceneNode::shadowCasterMask`, so no editor aid), seen from that light and drawn
// before each picture of the stage, which the stage's lighting program looks up per pixel. One map
// of `mapSide` squared whatever the number of lights, so a shadow costs one depth pass and the
// lighting program's shadowed form, which the stage has only while a shadow is drawn. A
// directional light's map covers the casters; a spot light's its cone; an omni light's the casters
// as seen from it. On a GL that lacks what it needs (GLSL 1.20, framebuffer objects, depth
// textures with comparison) it draws nothing, the stage is drawn as without it, and the log says
// so once. Owned by a renderer; every call on the thread of its GL context.
#pragma once

#include "Platform/Scene/SceneLighting.h"

#include <QString>

#include <optional>

namespace osg {
class Camera;
class Group;
class Program;
class Texture2D;
} // namespace osg

namespace tessaroy::platform {

class SceneShadowMap {
public:
    static constexpr int mapSide = 1024;

    // What a GL with these capabilities lacks for shadows, or nothing.
    struct Capabilities {
        float glslVersion = 0;
        bool framebufferObjects = false;
        bool depthTextures = false;
        bool shadowComparison = false;
    };
    static std::optional<QString> missingFor(const Capabilities& capabilities);

    // `stage` carries the stage's lighting state; the map's pass goes beside it under `top`,
    // which the viewer draws.
    SceneShadowMap(osg::Group& top, osg::Group& stage);
    ~SceneShadowMap();
    SceneShadowMap(const SceneShadowMap&) = delete;
    SceneShadowMap& operator=(const SceneShadowMap&) = delete;

    // With the context of `contextID` current: whether its GL can draw shadows. Until this is
    // asked, or when it answers no, no shadow is drawn.
    bool enableFor(unsigned contextID);
    bool isEnabled() const { return m_enabled; }
    // Before each picture of `root` through a camera with `viewMatrix`, with what `lightStage`
    // answered for it.
    void follow(
        const SceneNode& root, const osg::Matrixd& viewMatrix, const std::optional<ShadowingLight>& light);

private:
    osg::Group& m_top;
    osg::Group& m_stage;
    osg::ref_ptr<osg::Camera> m_camera;
    osg::ref_ptr<osg::Texture2D> m_map;
    osg::ref_ptr<osg::Program> m_plainProgram;
    osg::ref_ptr<osg::Program> m_shadowedProgram;
    bool m_enabled = false;
};

} // namespace tessaroy::platform
