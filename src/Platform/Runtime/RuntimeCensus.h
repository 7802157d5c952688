// How many of the runtime's waiting parts are alive in the process: channels, receives suspended on
// a channel, the long-running loops that take part (an engine's loop of one source, say) and media
// players until their threads have ended. A teardown that leaves one behind leaks it with all it
// holds, so tests compare the counts before and after. A count seen to drop also shows what the
// member's owner did before it went. Counted in every build, since the test suites build
// optimised; any thread.
#pragma once

#include <atomic>

namespace tessaroy::platform {

class RuntimeCensus {
public:
    enum class Kind { channel, channelReceive, loop, mediaPlayer };

    static int count(Kind kind);

    // One of `kind` for as long as it lives; a member of what is counted, or a local of a loop's
    // coroutine.
    class Member {
    public:
        explicit Member(Kind kind);
        ~Member();
        // A copy is one more (an awaiter is moved into the awaiting frame).
        Member(const Member& other);
        Member& operator=(const Member&) = delete;

    private:
        Kind kind_;
    };

private:
    static std::atomic<int>& counter(Kind kind);
};

} // namespace tessaroy::platform
