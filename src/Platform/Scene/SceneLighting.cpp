#include "Platform/Scene/SceneLighting.h"

#include <osg/GLDefines>
#include <osg/Program>
#include <osg/Shader>
#include <osg/Uniform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tessaroy::platform {

namespace {

// Fixed function's sums, per vertex as fixed function does them (per pixel, Mesa's rasteriser
// took half as long again for a stage): emission, ambient, and each light's diffuse and Blinn
// highlight on the material, for either side of the surface; the picture modulates the result.
// The light that casts the stage's shadow is summed apart, into the secondary colour, so each
// pixel can take away what its shadow hides of it; the shadow map is looked up per pixel.
constexpr const char* stageVertexShader = R"(#version 120
const int maximumLights = 64;
uniform int stageLightCount;
uniform vec4 stageLightPosition[maximumLights];
uniform vec3 stageLightDirection[maximumLights];
uniform vec4 stageLightColor[maximumLights];
uniform float stageLightCosCutoff[maximumLights];
uniform float stageLightExponent[maximumLights];
uniform vec4 stageAmbient;
uniform bool stageLit;
uniform int stageShadowedLight;
uniform mat4 stageShadowMatrix;

void lit(vec3 normal, vec3 position, out vec4 open, out vec4 shadowed)
{
    // Highlights as fixed function places them, for a viewer infinitely far along the view.
    vec3 toEye = vec3(0.0, 0.0, 1.0);
    open = gl_FrontMaterial.emission + stageAmbient * gl_FrontMaterial.ambient;
    shadowed = vec4(0.0);
    for (int i = 0; i < maximumLights; ++i) {
        if (i >= stageLightCount)
            break;
        vec3 toLight = stageLightPosition[i].w == 0.0 ? normalize(stageLightPosition[i].xyz)
                                                      : normalize(stageLightPosition[i].xyz - position);
        float share = 1.0;
        if (stageLightPosition[i].w != 0.0 && stageLightCosCutoff[i] > -1.0) {
            float along = dot(-toLight, normalize(stageLightDirection[i]));
            share = along < stageLightCosCutoff[i] ? 0.0 : pow(along, stageLightExponent[i]);
        }
        vec4 colour = vec4(0.0);
        float diffuse = max(dot(normal, toLight), 0.0);
        colour += share * diffuse * stageLightColor[i] * gl_FrontMaterial.diffuse;
        if (diffuse > 0.0) {
            float highlight = pow(max(dot(normal, normalize(toLight + toEye)), 0.0), gl_FrontMaterial.shininess);
            colour += share * highlight * stageLightColor[i] * gl_FrontMaterial.specular;
        }
        if (i == stageShadowedLight)
            shadowed += colour;
        else
            open += colour;
    }
    open.a = gl_FrontMaterial.diffuse.a;
    shadowed.a = 0.0;
}

void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    vec3 position = eye.xyz / eye.w;
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    if (stageLit) {
        lit(normal, position, gl_FrontColor, gl_FrontSecondaryColor);
        lit(-normal, position, gl_BackColor, gl_BackSecondaryColor);
    } else {
        gl_FrontColor = gl_Color;
        gl_BackColor = gl_Color;
        gl_FrontSecondaryColor = vec4(0.0);
        gl_BackSecondaryColor = vec4(0.0);
    }
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = stageShadowMatrix * eye;
    gl_Position = gl_ProjectionMatrix * eye;
}
)";

constexpr const char* stageFragmentShader = R"(#version 120
uniform bool stageTextured;
uniform sampler2D stageTexture;
uniform int stageShadowedLight;
uniform sampler2DShadow stageShadowMap;

// How much of the shadow-casting light reaches this pixel: all of it outside the map.
float shadowLight()
{
    vec4 mapped = gl_TexCoord[1];
    if (stageShadowedLight < 0 || mapped.w <= 0.0)
        return 1.0;
    vec3 at = mapped.xyz / mapped.w;
    if (at.x < 0.0 || at.x > 1.0 || at.y < 0.0 || at.y > 1.0)
        return 1.0;
    // Past the far end of the map nothing can stand in front but what the map holds.
    at.z = min(at.z, 1.0);
    return shadow2D(stageShadowMap, at).r;
}

void main()
{
    vec4 picture = stageTextured ? texture2D(stageTexture, gl_TexCoord[0].st) : vec4(1.0);
    vec4 colour = gl_Color;
    if (stageShadowedLight >= 0)
        colour.rgb = min(colour.rgb + gl_SecondaryColor.rgb * shadowLight(), vec3(1.0));
    gl_FragColor = colour * picture;
}
)";

struct StageLight {
    SceneLight light;
    osg::Matrixd worldTransform;
};

void collectSceneLights(const SceneNode& node, osg::Vec4& ambient, std::vector<StageLight>& lights)
{
    if (node.isHidden())
        return;
    if (const auto light = node.light()) {
        if (light->kind == SceneLight::Kind::ambient) {
            const float share = static_cast<float>(light->intensity / 1000);
            ambient += osg::Vec4(light->color.r() * share, light->color.g() * share, light->color.b() * share, 0);
        } else {
            lights.push_back({*light, node.worldTransform()});
        }
    }
    for (const SceneNode& child : node.children())
        collectSceneLights(child, ambient, lights);
}

osg::Uniform* stageArray(osg::StateSet& state, const char* name, osg::Uniform::Type type)
{
    if (osg::Uniform* uniform = state.getUniform(name))
        return uniform;
    auto* uniform = new osg::Uniform(type, name, maximumLights);
    state.addUniform(uniform);
    return uniform;
}

} // namespace

void prepareStageState(osg::StateSet& state)
{
    state.setMode(GL_DEPTH_TEST, osg::StateAttribute::ON);
    state.setMode(GL_RESCALE_NORMAL, osg::StateAttribute::ON);
    // Faces seen from behind take the colour lit for their back.
    state.setMode(GL_VERTEX_PROGRAM_TWO_SIDE, osg::StateAttribute::ON);
    osg::ref_ptr<osg::Program> program = new osg::Program;
    program->addShader(new osg::Shader(osg::Shader::VERTEX, stageVertexShader));
    program->addShader(new osg::Shader(osg::Shader::FRAGMENT, stageFragmentShader));
    state.setAttributeAndModes(program.get(), osg::StateAttribute::ON);
    state.addUniform(new osg::Uniform(stageLitUniform, true));
    state.addUniform(new osg::Uniform(stageTexturedUniform, false));
    state.addUniform(new osg::Uniform("stageTexture", 0));
    state.addUniform(new osg::Uniform("stageLightCount", 0));
    state.addUniform(new osg::Uniform("stageAmbient", osg::Vec4(0, 0, 0, 1)));
    state.addUniform(new osg::Uniform(stageShadowedLightUniform, -1));
    state.addUniform(new osg::Uniform(stageShadowMatrixUniform, osg::Matrixf()));
    state.addUniform(new osg::Uniform("stageShadowMap", stageShadowMapUnit));
}

std::optional<ShadowingLight> lightStage(
    osg::StateSet& state, const SceneNode& root, const osg::Matrixd& viewMatrix)
{
    osg::Vec4 ambient(0, 0, 0, 1);
    std::vector<StageLight> lights;
    collectSceneLights(root, ambient, lights);
    const int count = std::min<int>(static_cast<int>(lights.size()), maximumLights);
    state.getOrCreateUniform("stageAmbient", osg::Uniform::FLOAT_VEC4)->set(ambient);
    state.getOrCreateUniform("stageLightCount", osg::Uniform::INT)->set(count);
    osg::Uniform* positions = stageArray(state, "stageLightPosition", osg::Uniform::FLOAT_VEC4);
    osg::Uniform* directions = stageArray(state, "stageLightDirection", osg::Uniform::FLOAT_VEC3);
    osg::Uniform* colours = stageArray(state, "stageLightColor", osg::Uniform::FLOAT_VEC4);
    osg::Uniform* cutoffs = stageArray(state, "stageLightCosCutoff", osg::Uniform::FLOAT);
    osg::Uniform* exponents = stageArray(state, "stageLightExponent", osg::Uniform::FLOAT);
    state.getOrCreateUniform(stageShadowedLightUniform, osg::Uniform::INT)->set(-1);
    std::optional<ShadowingLight> shadowing;
    for (int i = 0; i < count; ++i) {
        const SceneLight& light = lights[i].light;
        if (light.castsShadow && (!shadowing || light.intensity > shadowing->light.intensity))
            shadowing = ShadowingLight {light, lights[i].worldTransform, i};
        const osg::Matrixd toEye = lights[i].worldTransform * viewMatrix;
        const float share = static_cast<float>(light.intensity / 1000);
        colours->setElement(
            i, osg::Vec4(light.color.r() * share, light.color.g() * share, light.color.b() * share, 1));
        // SceneKit's lights shine along their node's -Z.
        const osg::Vec3d towardsLight = osg::Matrixd::transform3x3(osg::Vec3d(0, 0, 1), toEye);
        if (light.kind == SceneLight::Kind::directional) {
            positions->setElement(i, osg::Vec4(osg::Vec3(towardsLight), 0));
        } else {
            positions->setElement(i, osg::Vec4(osg::Vec3(osg::Vec3d() * toEye), 1));
        }
        directions->setElement(i, osg::Vec3(-towardsLight));
        const bool spot = light.kind == SceneLight::Kind::spot;
        cutoffs->setElement(
            i, spot ? static_cast<float>(std::cos(light.spotAngle / 2 * std::numbers::pi / 180)) : -2.0f);
        // A narrower inner cone fades sooner towards the edge.
        const bool fades = spot && light.innerSpotAngle > 0 && light.innerSpotAngle < light.spotAngle;
        exponents->setElement(
            i, fades ? static_cast<float>(8 * (1 - light.innerSpotAngle / light.spotAngle)) : 0.0f);
    }
    return shadowing;
}

} // namespace tessaroy::platform
