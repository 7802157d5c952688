// A stage as it is at one moment, for another thread to draw: its own nodes (with their lights)
// and surface states, sharing with the stage only what nobody changes once made (vertex arrays, material
// attributes, pictures: a new picture is a new image), its textures those of a
// `SceneTextureMirror`. Hidden nodes are left out, and so are editor-only ones unless the snapshot is
// for an editor's view. Two snapshots of an unchanged stage and camera have the same signature.
//
// Taken and released on the scene's thread (a snapshot's surface states are registered with the
// stage's shared attributes, whose bookkeeping is that thread's); drawn, with `applyPictures`
// first, on one drawing thread at a time.
#pragma once

#include "Platform/Scene/SceneNode.h"
#include "Platform/Scene/SceneTextureMirror.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace osg {
class Image;
}

namespace tessaroy::platform {

class SceneSnapshot {
public:
    enum class Contents { set, setAndEditorAids };

    static std::shared_ptr<const SceneSnapshot> take(const SceneNode& root, const SceneNode& cameraNode,
        SceneTextureMirror& textures, Contents contents = Contents::set);
    // The signature a snapshot taken now would have, without copying anything: a caller that has
    // drawn that signature already need not take one.
    static std::uint64_t signatureOf(
        const SceneNode& root, const SceneNode& cameraNode, Contents contents = Contents::set);

    const SceneNode& root() const { return m_root; }
    const osg::Matrixd& cameraWorldTransform() const { return m_cameraWorldTransform; }
    const SceneCamera& lens() const { return m_lens; }
    std::uint64_t signature() const { return m_signature; }
    // Drawing thread: each mirrored texture takes the picture its stage texture had.
    void applyPictures() const;

private:
    SceneSnapshot() = default;
    // Signs what `node` draws; copies it too when given the textures (else returns none).
    std::optional<SceneNode> copied(const SceneNode& node, SceneTextureMirror* textures, Contents contents);
    void signCamera(const SceneNode& cameraNode);
    void signState(const osg::StateSet& state);
    static const osg::Texture2D* textureOf(const osg::StateSet& state, unsigned unit);
    osg::ref_ptr<osg::StateSet> copiedState(const osg::StateSet& state, SceneTextureMirror& textures);
    void sign(const void* bytes, std::size_t count);
    template<typename Value>
    void sign(const Value& value)
    {
        sign(&value, sizeof value);
    }

    SceneNode m_root;
    osg::Matrixd m_cameraWorldTransform;
    SceneCamera m_lens;
    std::vector<std::pair<osg::ref_ptr<osg::Texture2D>, osg::ref_ptr<osg::Image>>> m_pictures;
    std::uint64_t m_signature = 14695981039346656037ull;
};

} // namespace tessaroy::platform
