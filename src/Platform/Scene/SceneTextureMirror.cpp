#include "Platform/Scene/SceneTextureMirror.h"

#include <iterator>

namespace tessaroy::platform {

osg::Texture2D* SceneTextureMirror::mirrorOf(const osg::Texture2D& source)
{
    // Textures of objects taken off the stage are let go; their address may come back for another.
    for (auto entry = m_entries.begin(); entry != m_entries.end();)
        entry = entry->second.source.valid() ? std::next(entry) : m_entries.erase(entry);
    Entry& entry = m_entries[&source];
    if (!entry.mirror) {
        entry.source = &source;
        entry.mirror = new osg::Texture2D;
        for (const auto parameter : {osg::Texture::MIN_FILTER, osg::Texture::MAG_FILTER})
            entry.mirror->setFilter(parameter, source.getFilter(parameter));
        for (const auto parameter : {osg::Texture::WRAP_S, osg::Texture::WRAP_T})
            entry.mirror->setWrap(parameter, source.getWrap(parameter));
        entry.mirror->setResizeNonPowerOfTwoHint(source.getResizeNonPowerOfTwoHint());
    }
    return entry.mirror.get();
}

} // namespace tessaroy::platform
