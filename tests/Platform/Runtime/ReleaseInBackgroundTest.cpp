/*
 * Checks that values handed to releaseInBackground are destroyed, and on a thread other than the
 * main one. The Recorders count their destruction in one shared FreedWhere, atomic because the
 * test polls it meanwhile.
 */
#include "Platform/Runtime/ReleaseInBackground.h"

#include "Platform/Runtime/MainThread.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

using tessaroy::platform::MainThread;
using tessaroy::platform::releaseInBackground;
using tessaroy::test::spinUntil;

namespace {

struct FreedWhere {
    std::atomic<int> freed {0};
    std::atomic<int> freedOnMain {0};
};

// Tells where it was destroyed; a moved-from one tells nothing.
struct Recorder {
    std::shared_ptr<FreedWhere> where;
    explicit Recorder(std::shared_ptr<FreedWhere> to)
        : where(std::move(to))
    {
    }
    Recorder(Recorder&&) = default;
    ~Recorder()
    {
        if (!where)
            return;
        ++where->freed;
        if (MainThread::isCurrent())
            ++where->freedOnMain;
    }
};

} // namespace

TEST(ReleaseInBackground, TheValueIsFreedOffTheMainThread)
{
    const auto where = std::make_shared<FreedWhere>();
    for (int round = 0; round < 20; ++round) {
        std::vector<Recorder> values;
        for (int index = 0; index < 100; ++index)
            values.emplace_back(where);
        releaseInBackground(std::move(values));
    }
    // 20 rounds of 100 values make 2000. Growing the vector moves Recorders, but the emptied ones
    // add nothing, so the count is exact.
    ASSERT_TRUE(spinUntil([&] { return where->freed.load() == 2000; }));
    EXPECT_EQ(where->freedOnMain.load(), 0);
}
