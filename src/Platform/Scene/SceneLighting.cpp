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

vec4 lit(vec3 normal, vec3 position)
{
    // Highlights as fixed function places them, for a viewer infinitely far along the view.
    vec3 toEye = vec3(0.0, 0.0, 1.0);
    vec4 colour = gl_FrontMaterial.emission + stageAmbient * gl_FrontMaterial.ambient;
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
        float diffuse = max(dot(normal, toLight), 0.0);
        colour += share * diffuse * stageLightColor[i] * gl_FrontMaterial.diffuse;
        if (diffuse > 0.0) {
            float highlight = pow(max(dot(normal, normalize(toLight + toEye)), 0.0), gl_FrontMaterial.shininess);
            colour += share * highlight * stageLightColor[i] * gl_FrontMaterial.specular;
        }
    }
    colour.a = gl_FrontMaterial.diffuse.a;
    return colour;
}

void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    vec3 position = eye.xyz / eye.w;
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    gl_FrontColor = stageLit ? lit(normal, position) : gl_Color;
    gl_BackColor = stageLit ? lit(-normal, position) : gl_Color;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = gl_ProjectionMatrix * eye;
}
)";

constexpr const char* stageFragmentShader = R"(#version 120
uniform bool stageTextured;
uniform sampler2D stageTexture;
void main()
{
    vec4 picture = stageTextured ? texture2D(stageTexture, gl_TexCoord[0].st) : vec4(1.0);
    gl_FragColor = gl_Color * picture;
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
}

void lightStage(osg::StateSet& state, const SceneNode& root, const osg::Matrixd& viewMatrix)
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
    for (int i = 0; i < count; ++i) {
        const SceneLight& light = lights[i].light;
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
}

} // namespace tessaroy::platform
