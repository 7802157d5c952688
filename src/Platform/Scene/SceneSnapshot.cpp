/*
 * Walks the stage depth first, folding what is drawn into a running 64-bit signature and, when a
 * texture mirror is given, building the copy in the same pass. A snapshot and a bare signature
 * share that walk and sign the camera last, so both reach the same number for the same stage.
 * Pictures are only paired with their mirror textures during the walk; they are set later, on the
 * drawing thread.
 */
#include "Platform/Scene/SceneSnapshot.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/MatrixTransform>

namespace tessaroy::platform {

std::shared_ptr<const SceneSnapshot> SceneSnapshot::take(
    const SceneNode& root, const SceneNode& cameraNode, SceneTextureMirror& textures, Contents contents)
{
    std::shared_ptr<SceneSnapshot> snapshot(new SceneSnapshot);
    // Given textures, the walk always returns a node, so the dereference holds. The root itself is
    // taken even if hidden or editor-only, since only children are tested for that.
    snapshot->m_root = *snapshot->copied(root, &textures, contents);
    snapshot->signCamera(cameraNode);
    return snapshot;
}

std::uint64_t SceneSnapshot::signatureOf(
    const SceneNode& root, const SceneNode& cameraNode, Contents contents)
{
    // A throwaway that serves only to gather the signature: with null textures it makes no nodes
    // and pairs no pictures.
    SceneSnapshot probe;
    probe.copied(root, nullptr, contents);
    probe.signCamera(cameraNode);
    return probe.m_signature;
}

void SceneSnapshot::signCamera(const SceneNode& cameraNode)
{
    m_cameraWorldTransform = cameraNode.worldTransform();
    m_lens = cameraNode.camera().value_or(SceneCamera {});
    sign(m_cameraWorldTransform);
    sign(m_lens.fieldOfView);
    sign(m_lens.zNear);
    sign(m_lens.zFar);
}

void SceneSnapshot::applyPictures() const
{
    // A mirror that already holds its picture is left alone. A texture used by several surfaces is
    // listed once for each use, and the later entries find it already set.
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

std::optional<SceneNode> SceneSnapshot::copied(
    const SceneNode& node, SceneTextureMirror* textures, Contents contents)
{
    std::optional<SceneNode> copy;
    if (textures) {
        copy = SceneNode::named(node.name());
        copy->setPosition(node.position());
        copy->setEulerAngles(node.eulerAngles());
        copy->setScale(node.scale());
        copy->setCamera(node.camera());
        copy->setLight(node.light());
        copy->setCastsShadow(node.castsShadow());
        copy->setEditorOnly(node.isEditorOnly());
    }
    sign(node.osgNode()->getMatrix());
    sign(node.castsShadow());
    // Signed field by field, so that any padding bytes in the light, whose values are not defined,
    // cannot make equal lights differ.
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
        // Pointers are signed by address, not content. The colour array has its own entry because
        // it can be swapped while the drawable stays the same.
        sign(source);
        if (const auto* mesh = source->asGeometry())
            sign(mesh->getColorArray());
        const osg::StateSet* state = source->getStateSet();
        if (state)
            signState(*state);
        if (copy) {
            // The new drawable shares its arrays with the stage's one, but needs its own state
            // set: the mirror textures go in there, and must not reach the stage.
            osg::ref_ptr<osg::Drawable> drawable
                = static_cast<osg::Drawable*>(source->clone(osg::CopyOp::SHALLOW_COPY));
            drawable->setStateSet(state ? copiedState(*state, *textures).get() : nullptr);
            copy->setGeometry(SceneGeometry::wrapping(drawable.get()));
        }
    }
    for (const SceneNode& child : node.children()) {
        // Skips the whole subtree, signature included, so changes below a hidden node do not call
        // for a new picture.
        if (child.isHidden() || (child.isEditorOnly() && contents == Contents::set))
            continue;
        const std::optional<SceneNode> copiedChild = copied(child, textures, contents);
        if (copy)
            copy->addChild(*copiedChild);
    }
    // Without this mark, A holding B holding C would sign like A holding both B and C. With it the
    // first gives A B C 0 0 0, the second A B 0 C 0 0.
    sign(std::uint8_t(0)); // the end of this node's children
    return copy;
}

void SceneSnapshot::signState(const osg::StateSet& state)
{
    // Every material change gives the state new attributes, so their addresses stand for them.
    for (const auto& [type, attribute] : state.getAttributeList())
        sign(attribute.first.get());
    sign(state.getRenderingHint());
    for (unsigned unit = 0; unit < state.getTextureAttributeList().size(); ++unit) {
        if (const osg::Texture2D* source = textureOf(state, unit)) {
            const osg::Image* image = source->getImage();
            // A null picture is signed too, so taking one away shows. The count catches a picture
            // edited in place and marked dirty, whose address stays the same.
            sign(image);
            if (image)
                sign(image->getModifiedCount());
        }
    }
}

const osg::Texture2D* SceneSnapshot::textureOf(const osg::StateSet& state, unsigned unit)
{
    // Null both for an empty unit and for a texture of another kind; callers pass over either.
    return dynamic_cast<const osg::Texture2D*>(state.getTextureAttribute(unit, osg::StateAttribute::TEXTURE));
}

osg::ref_ptr<osg::StateSet> SceneSnapshot::copiedState(
    const osg::StateSet& state, SceneTextureMirror& textures)
{
    osg::ref_ptr<osg::StateSet> copy = new osg::StateSet(state, osg::CopyOp::SHALLOW_COPY);
    for (unsigned unit = 0; unit < state.getTextureAttributeList().size(); ++unit) {
        const osg::Texture2D* source = textureOf(state, unit);
        if (!source)
            continue;
        osg::Texture2D* mirror = textures.mirrorOf(*source);
        // The pair's second part holds the ON and OVERRIDE flags, kept so that the mirror
        // overrides just as its source did.
        copy->setTextureAttribute(
            unit, mirror, state.getTextureAttributePair(unit, osg::StateAttribute::TEXTURE)->second);
        const osg::Image* image = source->getImage();
        // The reference keeps the picture alive until the snapshot goes, even if the stage has
        // moved on to another.
        m_pictures.emplace_back(mirror, osg::ref_ptr<osg::Image>(const_cast<osg::Image*>(image)));
    }
    return copy;
}

} // namespace tessaroy::platform
