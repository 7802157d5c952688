// Images for a stream of pictures shown on the stage (a wall's feed), reused once nothing else holds
// them. A fresh picture-sized block for every picture costs its page faults and its unmapping,
// many times a second on the thread that feeds the stage; a reused one only its copy. An image
// still held elsewhere (by a material, a snapshot or a drawing thread's texture) is never handed
// out, so no reader meets a picture being written. One thread takes; holders may be any thread.
#pragma once

#include <osg/Image>
#include <osg/ref_ptr>

#include <cstddef>
#include <vector>

namespace tessaroy::platform {

class SceneImagePool {
public:
    // A width × height BGRA image nobody else holds, its pixels left as they were and its
    // modified count moved on, so a texture showing it takes it anew.
    osg::ref_ptr<osg::Image> take(int width, int height);

    // Images kept for reuse; a stream that outruns them gets images of its own, not kept.
    static constexpr std::size_t capacity = 8;
    std::size_t size() const { return m_images.size(); }

private:
    std::vector<osg::ref_ptr<osg::Image>> m_images;
};

} // namespace tessaroy::platform
