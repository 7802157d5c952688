/*
 * Turns the plain values of a surface into OSG state. `applyTo` takes the filtered colours from
 * `surfaceColor` and `multiplyFactor`, puts them in a new fixed-function material, sets the two
 * uniforms the stage's program reads, then the texture, culling, blending and polygon mode. The
 * state set may carry an earlier look, so the optional choices write their opposite too and
 * nothing stale stays behind.
 */
#include "Platform/Scene/SceneMaterial.h"

#include "Platform/Scene/SceneLighting.h"

#include <osg/BlendFunc>
#include <osg/CullFace>
#include <osg/Material>
#include <osg/PolygonMode>
#include <osg/StateSet>
#include <osg/Texture2D>

#include <algorithm>

namespace tessaroy::platform {

namespace {

// Alpha is left out and nothing is clamped: 0.5 at a factor of 3 gives 1.5.
osg::Vec4 sceneMaterialScaled(const osg::Vec4& color, double factor)
{
    const auto f = static_cast<float>(factor);
    return {color.r() * f, color.g() * f, color.b() * f, color.a()};
}

osg::Vec4 sceneMaterialFiltered(const osg::Vec4& color, const osg::Vec4& filter)
{
    return {color.r() * filter.r(), color.g() * filter.g(), color.b() * filter.b(), color.a()};
}

} // namespace

osg::Vec4 SceneMaterial::surfaceColor() const
{
    // A picture replaces the diffuse rgb, so the base turns white and keeps just the diffuse
    // alpha. Without one, diffuse (0.8, 0.4, 0.2, 1) under a white filter at intensity 0.5 and
    // transparency 0.5 gives (0.4, 0.2, 0.1, 0.5).
    const osg::Vec4 base = diffuseImage ? osg::Vec4(1, 1, 1, diffuseColor.a()) : diffuseColor;
    const osg::Vec4 filtered = sceneMaterialFiltered(base, multiplyFactor());
    return {filtered.r(), filtered.g(), filtered.b(), base.a() * static_cast<float>(transparency)};
}

osg::Vec4 SceneMaterial::multiplyFactor() const
{
    // Clamped after the multiplication: at intensity 2, 0.8 gives 1.6 and ends at 1, while 0.25
    // gives 0.5.
    const auto channel = [this](float value) {
        return std::clamp(value * static_cast<float>(multiplyIntensity), 0.0f, 1.0f);
    };
    return {channel(multiplyColor.r()), channel(multiplyColor.g()), channel(multiplyColor.b()), 1};
}

void SceneMaterial::applyTo(osg::StateSet& stateSet) const
{
    // The diffuse and ambient colour carry the multiply filter already.
    const osg::Vec4 base = surfaceColor();
    const osg::Vec4 filter = multiplyFactor();
    auto material = new osg::Material;
    // Keeps vertex colours from replacing the material's own.
    material->setColorMode(osg::Material::OFF);
    material->setDiffuse(osg::Material::FRONT_AND_BACK, base);
    material->setAmbient(osg::Material::FRONT_AND_BACK, base);
    // A metal reflects highlights in its own colour; roughness spreads them.
    const float specular = static_cast<float>(std::clamp(1.0 - roughness, 0.0, 1.0));
    material->setSpecular(osg::Material::FRONT_AND_BACK,
        sceneMaterialFiltered(osg::Vec4(specular, specular, specular, 1), filter));
    // 128 is the highest exponent fixed function accepts. Roughness 0.5 gives shininess 64 and
    // specular 0.5; at 1 both reach 0.
    material->setShininess(osg::Material::FRONT_AND_BACK, static_cast<float>(128 * (1 - std::clamp(roughness, 0.0, 1.0))));
    material->setEmission(osg::Material::FRONT_AND_BACK,
        sceneMaterialFiltered(sceneMaterialScaled(emissionColor, emissionIntensity), filter));
    stateSet.setAttributeAndModes(material, osg::StateAttribute::ON);

    // PROTECTED keeps an OVERRIDE set higher in the graph from lighting a constant surface.
    stateSet.setMode(GL_LIGHTING, lightingModel == LightingModel::constant
            ? osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED
            : osg::StateAttribute::ON);
    // The stage's lighting program reads these in place of the modes. New ones each time: a
    // snapshot being drawn elsewhere may share the old ones.
    stateSet.addUniform(new osg::Uniform(stageLitUniform, lightingModel != LightingModel::constant));
    stateSet.addUniform(new osg::Uniform(stageTexturedUniform, diffuseImage != nullptr));

    if (diffuseImage) {
        // A live picture replaces the last one in the same texture object, 15 times a second.
        auto* texture = dynamic_cast<osg::Texture2D*>(stateSet.getTextureAttribute(0, osg::StateAttribute::TEXTURE));
        if (!texture) {
            texture = new osg::Texture2D;
            stateSet.setTextureAttributeAndModes(0, texture, osg::StateAttribute::ON);
        }
        texture->setImage(diffuseImage.get());
        texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
        texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
        texture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
        texture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
        texture->setResizeNonPowerOfTwoHint(false);
    } else {
        stateSet.removeTextureAttribute(0, osg::StateAttribute::TEXTURE);
    }

    if (isDoubleSided)
        stateSet.setMode(GL_CULL_FACE, osg::StateAttribute::OFF);
    else
        stateSet.setAttributeAndModes(new osg::CullFace(osg::CullFace::BACK), osg::StateAttribute::ON);

    if (transparency < 1) {
        // The default function blends by source alpha. The transparent bin is drawn after the
        // opaque one and sorted back to front, which blending needs.
        stateSet.setAttributeAndModes(new osg::BlendFunc, osg::StateAttribute::ON);
        stateSet.setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    } else {
        stateSet.setMode(GL_BLEND, osg::StateAttribute::OFF);
        stateSet.setRenderingHint(osg::StateSet::OPAQUE_BIN);
    }

    stateSet.setAttributeAndModes(new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK,
        fillMode == FillMode::lines ? osg::PolygonMode::LINE : osg::PolygonMode::FILL));
}

} // namespace tessaroy::platform
