/*
 * Turns a look into a material and hangs a primitive wearing it under a group, so a piece grows by
 * one `addPart` call for each primitive.
 */
#include "Studio/StudioPart.h"

namespace tessaroy::studio {

platform::SceneMaterial PartLook::material() const
{
    // Only what the look names; the rest keeps the platform's defaults.
    platform::SceneMaterial material;
    material.diffuseColor = diffuse;
    if (roughness)
        material.roughness = *roughness;
    if (metalness)
        material.metalness = *metalness;
    if (emission)
        material.emissionColor = *emission;
    if (emissionIntensity)
        material.emissionIntensity = *emissionIntensity;
    if (transparency)
        material.transparency = *transparency;
    return material;
}

platform::SceneNode addPart(platform::SceneNode& group, platform::SceneGeometry geometry, const PartLook& look,
    const osg::Vec3d& position, const osg::Vec3d& eulerAngles)
{
    // The look goes on before the node gets the geometry, replacing any first material the caller
    // had set.
    geometry.setFirstMaterial(look.material());
    platform::SceneNode part;
    part.setGeometry(geometry);
    // Set on the part's own node, so position and angles count from the group's origin and follow
    // when the group moves.
    part.setPosition(position);
    if (eulerAngles != osg::Vec3d())
        part.setEulerAngles(eulerAngles);
    group.addChild(part);
    return part;
}

} // namespace tessaroy::studio
