// The textures one drawing thread uses in place of a stage's own: one per texture of the stage,
// with the stage texture's sampling, made on the scene's thread and given their pictures only on
// the drawing thread, so the stage's thread and its views never touch what that thread draws
// with and every picture upload happens there. Owned by whoever owns the drawing thread; `mirrorOf`
// on the scene's thread only.
#pragma once

#include <osg/Texture2D>
#include <osg/observer_ptr>

#include <map>

namespace tessaroy::platform {

class SceneTextureMirror {
public:
    // The drawing thread's texture for `source`, made at the first call.
    osg::Texture2D* mirrorOf(const osg::Texture2D& source);

private:
    struct Entry {
        osg::observer_ptr<const osg::Texture2D> source;
        osg::ref_ptr<osg::Texture2D> mirror;
    };
    std::map<const osg::Texture2D*, Entry> m_entries;
};

} // namespace tessaroy::platform
