#include "Platform/Scene/SceneSnapshot.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/MatrixTransform>

namespace tessaroy::platform {

std::shared_ptr<const SceneSnapshot> SceneSnapshot::take(
    const SceneNode& root, const SceneNode& cameraNode, SceneTextureMirror& textures, Contents contents)
{
    std::shared_ptr<SceneSnapshot> snapshot(new SceneSnapshot);
    snapshot->m_root = snapshot->copied(root, textures, contents);
    snapshot->m_cameraWorldTransform = cameraNode.worldTransform();
    snapshot->m_lens = cameraNode.camera().value_or(SceneCamera {});
    snapshot->sign(snapshot->m_cameraWorldTransform);
    snapshot->sign(snapshot->m_lens.fieldOfView);
    snapshot->sign(snapshot->m_lens.zNear);
    snapshot->sign(snapshot->m_lens.zFar);
    return snapshot;
}

void SceneSnapshot::applyPictures() const
{
    for (const auto& [texture, image] : m_pictures)
        if (texture->getImage() != image.get())
            texture->setImage(image.get());
}

void SceneSnapshot::sign(const void* bytes, std::size_t count)
{
    // FNV-1a: a change anywhere in what is drawn changes the signature.
    const auto* byte = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < count; ++i)
        m_signature = (m_signature ^ byte[i]) * 1099511628211ull;
}

SceneNode SceneSnapshot::copied(const SceneNode& node, SceneTextureMirror& textures, Contents contents)
{
    SceneNode copy = SceneNode::named(node.name());
    copy.setPosition(node.position());
    copy.setEulerAngles(node.eulerAngles());
    copy.setScale(node.scale());
    copy.setCamera(node.camera());
    copy.setLight(node.light());
    copy.setCastsShadow(node.castsShadow());
    copy.setEditorOnly(node.isEditorOnly());
    sign(node.osgNode()->getMatrix());
    sign(node.castsShadow());
    if (const auto light = node.light()) {
        sign(light->kind);
        sign(light->intensity);
        sign(light->color);
        sign(light->spotAngle);
        sign(light->innerSpotAngle);
        sign(light->castsShadow);
    }
    if (const auto geometry = node.geometry()) {
        const osg::Drawable* source = geometry->drawable();
        osg::ref_ptr<osg::Drawable> drawable
            = static_cast<osg::Drawable*>(source->clone(osg::CopyOp::SHALLOW_COPY));
        drawable->setStateSet(
            source->getStateSet() ? copiedState(*source->getStateSet(), textures).get() : nullptr);
        sign(source);
        if (const auto* mesh = source->asGeometry())
            sign(mesh->getColorArray());
        copy.setGeometry(SceneGeometry::wrapping(drawable.get()));
    }
    for (const SceneNode& child : node.children()) {
        if (child.isHidden() || (child.isEditorOnly() && contents == Contents::set))
            continue;
        copy.addChild(copied(child, textures, contents));
    }
    sign(std::uint8_t(0)); // the end of this node's children
    return copy;
}

osg::ref_ptr<osg::StateSet> SceneSnapshot::copiedState(
    const osg::StateSet& state, SceneTextureMirror& textures)
{
    osg::ref_ptr<osg::StateSet> copy = new osg::StateSet(state, osg::CopyOp::SHALLOW_COPY);
    // Every material change gives the state new attributes, so their addresses stand for them.
    for (const auto& [type, attribute] : state.getAttributeList())
        sign(attribute.first.get());
    sign(state.getRenderingHint());
    for (unsigned unit = 0; unit < state.getTextureAttributeList().size(); ++unit) {
        const auto* source = dynamic_cast<const osg::Texture2D*>(
            state.getTextureAttribute(unit, osg::StateAttribute::TEXTURE));
        if (!source)
            continue;
        osg::Texture2D* mirror = textures.mirrorOf(*source);
        copy->setTextureAttribute(
            unit, mirror, state.getTextureAttributePair(unit, osg::StateAttribute::TEXTURE)->second);
        const osg::Image* image = source->getImage();
        m_pictures.emplace_back(mirror, osg::ref_ptr<osg::Image>(const_cast<osg::Image*>(image)));
        sign(image);
        if (image)
            sign(image->getModifiedCount());
    }
    return copy;
}

} // namespace tessaroy::platform
