#include "Platform/Scene/SceneImagePool.h"

#include <gtest/gtest.h>

namespace tessaroy::platform {
namespace {

TEST(SceneImagePool, AnImageComesBackOnlyOnceNothingElseHoldsItAndThenInItsOwnBlock)
{
    SceneImagePool pool;
    osg::ref_ptr<osg::Image> shown = pool.take(1280, 720);
    const unsigned char* block = shown->data();
    const unsigned int modified = shown->getModifiedCount();

    // Still shown: the next picture gets an image of its own.
    osg::ref_ptr<osg::Image> next = pool.take(1280, 720);
    EXPECT_NE(next.get(), shown.get());

    // Let go by every holder: the same image and block again, marked changed for its textures.
    const osg::Image* released = shown.get();
    shown = nullptr;
    osg::ref_ptr<osg::Image> again = pool.take(1280, 720);
    EXPECT_EQ(again.get(), released);
    EXPECT_EQ(again->data(), block);
    EXPECT_GT(again->getModifiedCount(), modified);
    EXPECT_EQ(again->s(), 1280);
    EXPECT_EQ(again->t(), 720);
    EXPECT_EQ(again->getPixelFormat(), GLenum(GL_BGRA));
}

TEST(SceneImagePool, AFreeImageOfAnotherSizeIsReshapedAndAStreamThatOutrunsThePoolGetsImagesNotKept)
{
    SceneImagePool pool;
    pool.take(640, 360);
    osg::ref_ptr<osg::Image> resized = pool.take(320, 180);
    EXPECT_EQ(pool.size(), 1u);
    EXPECT_EQ(resized->s(), 320);
    EXPECT_EQ(resized->t(), 180);

    std::vector<osg::ref_ptr<osg::Image>> held {resized};
    for (std::size_t i = 0; i < SceneImagePool::capacity + 3; ++i)
        held.push_back(pool.take(320, 180));
    EXPECT_EQ(pool.size(), SceneImagePool::capacity);
}

} // namespace
} // namespace tessaroy::platform
