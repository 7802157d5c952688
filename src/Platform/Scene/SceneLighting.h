// The state every picture of a stage is drawn with: depth test, normals kept unit length under
// scaled nodes, and lighting by every light of the stage (its ambient lights summed, up to
// `maximumLights` others), done per vertex by one shader program with the fixed-function
// materials, so a stage is not limited to the eight lights fixed function has. One light's
// shadow can be drawn over it (`SceneShadowMap`). A surface drawn unlit or with a picture says so
// through its own state (`stageLitUniform`, `stageTexturedUniform`, which `SceneMaterial` sets).
#pragma once

#include "Platform/Scene/SceneNode.h"

#include <osg/Matrixd>
#include <osg/Program>
#include <osg/StateSet>

#include <optional>

namespace tessaroy::platform {

inline constexpr int maximumLights = 64;
inline constexpr const char* stageLitUniform = "stageLit";
inline constexpr const char* stageTexturedUniform = "stageTextured";
// The index of the lit light whose share the shadow map takes away where it hides it; the map's
// matrix takes eye space to the map's texture space.
inline constexpr const char* stageShadowedLightUniform = "stageShadowedLight";
inline constexpr const char* stageShadowMatrixUniform = "stageShadowMatrix";
inline constexpr int stageShadowMapUnit = 1;

// The light whose shadow a picture may show, in scene space, at `index` among the lit lights.
struct ShadowingLight {
    SceneLight light;
    osg::Matrixd worldTransform;
    int index;
};

// The stage's lighting program; the shadowed one takes the shadow of the light at
// `stageShadowedLightUniform` from the map at `stageShadowMapUnit`.
osg::ref_ptr<osg::Program> stageProgram(bool shadowed);
void prepareStageState(osg::StateSet& state);
// Follows the lights under `root` as they are now, seen through a camera with `viewMatrix`; call
// before each frame. Draws no shadow, and answers the light that would cast it: of the lit lights
// that cast shadows, the brightest (the first of equals), as the key light of a set is.
std::optional<ShadowingLight> lightStage(
    osg::StateSet& state, const SceneNode& root, const osg::Matrixd& viewMatrix);

} // namespace tessaroy::platform
