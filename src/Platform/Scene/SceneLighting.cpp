#include "Platform/Scene/SceneLighting.h"

#include <osg/LightModel>
#include <osg/LightSource>

#include <algorithm>
#include <vector>

namespace tessaroy::platform {

namespace {

// Fixed function has eight lights.
constexpr int sceneLightingMaxLights = 8;

void collectSceneLights(const SceneNode& node, osg::Vec4& ambient, std::vector<osg::LightSource*>& sources)
{
    if (node.isHidden())
        return;
    if (const auto light = node.light()) {
        if (light->kind == SceneLight::Kind::ambient) {
            const float share = static_cast<float>(light->intensity / 1000);
            ambient += osg::Vec4(light->color.r() * share, light->color.g() * share, light->color.b() * share, 0);
        } else if (auto* source = node.osgLightSource()) {
            sources.push_back(source);
        }
    }
    for (const SceneNode& child : node.children())
        collectSceneLights(child, ambient, sources);
}

} // namespace

void prepareStageState(osg::StateSet& state)
{
    state.setMode(GL_LIGHTING, osg::StateAttribute::ON);
    state.setMode(GL_DEPTH_TEST, osg::StateAttribute::ON);
    state.setMode(GL_RESCALE_NORMAL, osg::StateAttribute::ON);
}

void lightStage(osg::StateSet& state, const SceneNode& root)
{
    osg::Vec4 ambient(0, 0, 0, 1);
    std::vector<osg::LightSource*> sources;
    collectSceneLights(root, ambient, sources);
    auto model = new osg::LightModel;
    model->setAmbientIntensity(ambient);
    model->setTwoSided(true);
    state.setAttributeAndModes(model, osg::StateAttribute::ON);
    const int used = std::min<int>(static_cast<int>(sources.size()), sceneLightingMaxLights);
    for (int i = 0; i < sceneLightingMaxLights; ++i)
        state.setMode(GL_LIGHT0 + i, i < used ? osg::StateAttribute::ON : osg::StateAttribute::OFF);
    for (int i = 0; i < used; ++i)
        sources[i]->getLight()->setLightNum(i);
}

} // namespace tessaroy::platform
