#include "Platform/Scene/SceneImagePool.h"

#include <osg/GL>

#include <algorithm>

namespace tessaroy::platform {

namespace {

// Allocation keeps the image's block when its size is unchanged.
osg::ref_ptr<osg::Image> shaped(osg::ref_ptr<osg::Image> image, int width, int height)
{
    image->allocateImage(width, height, 1, GL_BGRA, GL_UNSIGNED_BYTE);
    image->setInternalTextureFormat(GL_RGBA8);
    image->dirty();
    return image;
}

} // namespace

osg::ref_ptr<osg::Image> SceneImagePool::take(int width, int height)
{
    // Held by the pool alone: no one else can reach it, so no one reads it while it is written.
    const auto free = [](const osg::ref_ptr<osg::Image>& image) { return image->referenceCount() == 1; };
    const auto sameSize = [&](const osg::ref_ptr<osg::Image>& image) {
        return free(image) && image->s() == width && image->t() == height;
    };
    if (const auto reused = std::ranges::find_if(m_images, sameSize); reused != m_images.end())
        return shaped(*reused, width, height);
    if (const auto reshaped = std::ranges::find_if(m_images, free); reshaped != m_images.end())
        return shaped(*reshaped, width, height);
    osg::ref_ptr<osg::Image> image = shaped(new osg::Image, width, height);
    if (m_images.size() < capacity)
        m_images.push_back(image);
    return image;
}

} // namespace tessaroy::platform
