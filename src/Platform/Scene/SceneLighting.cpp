/*
 * Lights the stage with a GLSL program fed through uniforms. prepareStageState() puts the plain
 * program and neutral defaults on a state set; lightStage() then walks the scene, sums the ambient
 * lights into one colour and writes the others into parallel arrays, one index per light.
 * Positions and directions are stored in eye space, so lightStage() has to run again when the
 * camera moves, as well as when a light or its node changes. It also picks the light that casts
 * the shadow and returns it with its array index, for the shadowed variant of the program.
 */
#include "Platform/Scene/SceneLighting.h"

#include <osg/GLDefines>
#include <osg/Program>
#include <osg/Shader>
#include <osg/Uniform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace tessaroy::platform {

namespace {

// Fixed function's sums, per vertex as fixed function does them (per pixel, Mesa's rasteriser
// took half as long again for a stage): emission, ambient, and each light's diffuse and Blinn
// highlight on the material, for either side of the surface; the picture modulates the result.
// Built twice: plain, and with a shadow (STAGE_SHADOWED), where the light that casts it is summed
// apart, into the secondary colour, and each pixel takes away what the shadow map hides of it.
// A stage without a shadow keeps the plain program, which costs Mesa half as much per frame.
constexpr const char* stageVertexShader = R"(
const int maximumLights = 64;
uniform int stageLightCount;
uniform vec4 stageLightPosition[maximumLights];
uniform vec3 stageLightDirection[maximumLights];
uniform vec4 stageLightColor[maximumLights];
uniform float stageLightCosCutoff[maximumLights];
uniform float stageLightExponent[maximumLights];
uniform vec4 stageAmbient;
uniform bool stageLit;
#ifdef STAGE_SHADOWED
uniform int stageShadowedLight;
uniform mat4 stageShadowMatrix;
#endif

vec4 lit(vec3 normal, vec3 position, out vec4 shadowed)
{
    // Highlights as fixed function places them, for a viewer infinitely far along the view.
    vec3 toEye = vec3(0.0, 0.0, 1.0);
    vec4 open = gl_FrontMaterial.emission + stageAmbient * gl_FrontMaterial.ambient;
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
        float diffuse = max(dot(normal, toLight), 0.0);
        vec4 colour = share * diffuse * stageLightColor[i] * gl_FrontMaterial.diffuse;
        if (diffuse > 0.0) {
            float highlight = pow(max(dot(normal, normalize(toLight + toEye)), 0.0), gl_FrontMaterial.shininess);
            colour += share * highlight * stageLightColor[i] * gl_FrontMaterial.specular;
        }
#ifdef STAGE_SHADOWED
        if (i == stageShadowedLight) {
            shadowed += colour;
            continue;
        }
#endif
        open += colour;
    }
    open.a = gl_FrontMaterial.diffuse.a;
    shadowed.a = 0.0;
    return open;
}

void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    vec3 position = eye.xyz / eye.w;
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec4 frontShadowed = vec4(0.0);
    vec4 backShadowed = vec4(0.0);
    gl_FrontColor = stageLit ? lit(normal, position, frontShadowed) : gl_Color;
    gl_BackColor = stageLit ? lit(-normal, position, backShadowed) : gl_Color;
#ifdef STAGE_SHADOWED
    gl_FrontSecondaryColor = stageLit ? frontShadowed : vec4(0.0);
    gl_BackSecondaryColor = stageLit ? backShadowed : vec4(0.0);
    gl_TexCoord[1] = stageShadowMatrix * eye;
#endif
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = gl_ProjectionMatrix * eye;
}
)";

// In the shadowed variant the primary colour holds the open light and the secondary colour the
// light that can be hidden. With 0.7 open and 0.5 shadowed, a pixel gets 0.7 where the map hides
// the light and min(1.2, 1) = 1 where it does not. The cap comes before the picture is multiplied
// in, so an overlit surface shows the picture at its own brightness.
constexpr const char* stageFragmentShader = R"(
uniform bool stageTextured;
uniform sampler2D stageTexture;
#ifdef STAGE_SHADOWED
uniform sampler2DShadow stageShadowMap;
#endif
void main()
{
    vec4 picture = stageTextured ? texture2D(stageTexture, gl_TexCoord[0].st) : vec4(1.0);
    vec4 colour = gl_Color;
#ifdef STAGE_SHADOWED
    // Off the map its border, at the far end, lets the light through; so does behind the light.
    float reaching = gl_TexCoord[1].w > 0.0 ? shadow2DProj(stageShadowMap, gl_TexCoord[1]).r : 1.0;
    colour.rgb = min(colour.rgb + gl_SecondaryColor.rgb * reaching, vec3(1.0));
#endif
    gl_FragColor = colour * picture;
}
)";

std::string stageShaderSource(const char* body, bool shadowed)
{
    // GLSL wants #version ahead of any other directive, so the define can only go between it and
    // the body.
    return std::string("#version 120\n") + (shadowed ? "#define STAGE_SHADOWED\n" : "") + body;
}

struct StageLight {
    SceneLight light;
    osg::Matrixd worldTransform;
};

// Walks depth first, and a hidden node takes its whole subtree's lights with it. The order of the
// list matters: lightStage() keeps the front of it when there are too many, and the position in it
// becomes the light's index in the shader.
void collectSceneLights(const SceneNode& node, osg::Vec4& ambient, std::vector<StageLight>& lights)
{
    if (node.isHidden())
        return;
    if (const auto light = node.light()) {
        if (light->kind == SceneLight::Kind::ambient) {
            // An intensity of 1000 counts as full strength: 500 with colour (1, 0.5, 0) adds (0.5,
            // 0.25, 0). The alpha added is 0, so the sum keeps the alpha it started with.
            const float share = static_cast<float>(light->intensity / 1000);
            ambient += osg::Vec4(light->color.r() * share, light->color.g() * share, light->color.b() * share, 0);
        } else {
            lights.push_back({*light, node.worldTransform()});
        }
    }
    for (const SceneNode& child : node.children())
        collectSceneLights(child, ambient, lights);
}

// Finds the array uniform or adds it on first use, so later calls overwrite the same elements. The
// state set holds the reference that keeps the returned pointer valid.
osg::Uniform* stageArray(osg::StateSet& state, const char* name, osg::Uniform::Type type)
{
    if (osg::Uniform* uniform = state.getUniform(name))
        return uniform;
    // The vertex shader declares its own maximumLights of 64, so the two constants have to change
    // together.
    auto* uniform = new osg::Uniform(type, name, maximumLights);
    state.addUniform(uniform);
    return uniform;
}

} // namespace

// Each call builds a new program with its own shaders, so a caller that wants to share one must
// keep it.
osg::ref_ptr<osg::Program> stageProgram(bool shadowed)
{
    osg::ref_ptr<osg::Program> program = new osg::Program;
    program->addShader(new osg::Shader(osg::Shader::VERTEX, stageShaderSource(stageVertexShader, shadowed)));
    program->addShader(
        new osg::Shader(osg::Shader::FRAGMENT, stageShaderSource(stageFragmentShader, shadowed)));
    return program;
}

void prepareStageState(osg::StateSet& state)
{
    state.setMode(GL_DEPTH_TEST, osg::StateAttribute::ON);
    state.setMode(GL_RESCALE_NORMAL, osg::StateAttribute::ON);
    // Faces seen from behind take the colour lit for their back.
    state.setMode(GL_VERTEX_PROGRAM_TWO_SIDE, osg::StateAttribute::ON);
    state.setAttributeAndModes(stageProgram(false).get(), osg::StateAttribute::ON);
    state.addUniform(new osg::Uniform(stageLitUniform, true));
    state.addUniform(new osg::Uniform(stageTexturedUniform, false));
    // A sampler uniform holds a texture unit number. The picture is read from unit 0; the shadow
    // map needs another, since samplers of different types may not use the same unit in one draw.
    state.addUniform(new osg::Uniform("stageTexture", 0));
    state.addUniform(new osg::Uniform("stageLightCount", 0));
    state.addUniform(new osg::Uniform("stageAmbient", osg::Vec4(0, 0, 0, 1)));
    // No light has index -1, so until a real index is set even the shadowed program sums every
    // light as open.
    state.addUniform(new osg::Uniform(stageShadowedLightUniform, -1));
    state.addUniform(new osg::Uniform(stageShadowMatrixUniform, osg::Matrixf()));
    state.addUniform(new osg::Uniform("stageShadowMap", stageShadowMapUnit));
}

// Gives the strongest shadow-casting light among those used, or nullopt when none casts one. The
// shadow uniforms are not touched here.
std::optional<ShadowingLight> lightStage(
    osg::StateSet& state, const SceneNode& root, const osg::Matrixd& viewMatrix)
{
    osg::Vec4 ambient(0, 0, 0, 1);
    std::vector<StageLight> lights;
    collectSceneLights(root, ambient, lights);
    // Lights past the limit are neither drawn nor considered for the shadow. The shader stops at
    // this count too, so elements left over from an earlier call with more lights are not read.
    const int count = std::min<int>(static_cast<int>(lights.size()), maximumLights);
    state.getOrCreateUniform("stageAmbient", osg::Uniform::FLOAT_VEC4)->set(ambient);
    state.getOrCreateUniform("stageLightCount", osg::Uniform::INT)->set(count);
    osg::Uniform* positions = stageArray(state, "stageLightPosition", osg::Uniform::FLOAT_VEC4);
    osg::Uniform* directions = stageArray(state, "stageLightDirection", osg::Uniform::FLOAT_VEC3);
    osg::Uniform* colours = stageArray(state, "stageLightColor", osg::Uniform::FLOAT_VEC4);
    osg::Uniform* cutoffs = stageArray(state, "stageLightCosCutoff", osg::Uniform::FLOAT);
    osg::Uniform* exponents = stageArray(state, "stageLightExponent", osg::Uniform::FLOAT);
    std::optional<ShadowingLight> shadowing;
    for (int i = 0; i < count; ++i) {
        const SceneLight& light = lights[i].light;
        // The comparison is strict, so the first of equals wins: casters of 800, 1000 and 1000
        // give index 1.
        if (light.castsShadow && (!shadowing || light.intensity > shadowing->light.intensity))
            shadowing = ShadowingLight {light, lights[i].worldTransform, i};
        // OSG multiplies row vectors from the left, so this goes from the light's node to the
        // world and then to the eye.
        const osg::Matrixd toEye = lights[i].worldTransform * viewMatrix;
        const float share = static_cast<float>(light.intensity / 1000);
        colours->setElement(
            i, osg::Vec4(light.color.r() * share, light.color.g() * share, light.color.b() * share, 1));
        // SceneKit's lights shine along their node's -Z.
        const osg::Vec3d towardsLight = osg::Matrixd::transform3x3(osg::Vec3d(0, 0, 1), toEye);
        if (light.kind == SceneLight::Kind::directional) {
            // A w of 0 makes the shader take xyz as the direction towards the light, the same for
            // every vertex and without a cone test.
            positions->setElement(i, osg::Vec4(osg::Vec3(towardsLight), 0));
        } else {
            // The node's origin carried into eye space; with w at 1 the shader works out the
            // direction from each vertex.
            positions->setElement(i, osg::Vec4(osg::Vec3(osg::Vec3d() * toEye), 1));
        }
        directions->setElement(i, osg::Vec3(-towardsLight));
        const bool spot = light.kind == SceneLight::Kind::spot;
        // spotAngle is the full cone in degrees, and the shader compares with the cosine of half
        // of it: 60 gives cos 30°, about 0.866. No cosine reaches -2, which fails the shader's
        // test for values above -1 and so turns the cone off for other lights.
        cutoffs->setElement(
            i, spot ? static_cast<float>(std::cos(light.spotAngle / 2 * std::numbers::pi / 180)) : -2.0f);
        // A narrower inner cone fades sooner towards the edge.
        const bool fades = spot && light.innerSpotAngle > 0 && light.innerSpotAngle < light.spotAngle;
        // An inner angle of 45 in a cone of 60 gives 8 * (1 - 0.75) = 2, so the light at the edge
        // falls to about 0.866² = 0.75 before the cutoff. Exponent 0 makes the power 1, an even
        // cone with a hard edge; an inner angle of zero, or one not below spotAngle, ends up
        // there.
        exponents->setElement(
            i, fades ? static_cast<float>(8 * (1 - light.innerSpotAngle / light.spotAngle)) : 0.0f);
    }
    return shadowing;
}

} // namespace tessaroy::platform
