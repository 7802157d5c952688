// Reading result streams from the main thread in tests.
#pragma once

#include "Platform/Runtime/Channel.h"
#include "Support/EventLoop.h"

#include <memory>
#include <optional>

namespace tessaroy::audio::test {

// The stream's next value; none once it has ended (or when nothing came in time).
template<class T>
std::optional<T> nextValue(const std::shared_ptr<platform::Channel<T>>& stream)
{
    std::optional<T> value;
    tessaroy::test::spinUntil([&] {
        const bool finished = stream->isFinished();
        value = stream->tryReceive();
        return value.has_value() || finished;
    });
    return value;
}

template<class T>
bool endsWithoutMore(const std::shared_ptr<platform::Channel<T>>& stream)
{
    return !nextValue(stream) && stream->isFinished();
}

} // namespace tessaroy::audio::test
