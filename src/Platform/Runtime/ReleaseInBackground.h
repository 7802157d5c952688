// Lets a large plain value go on a thread of Qt's global pool, so freeing tens of thousands of layers
// or stored records never holds the main thread up. Only for values that own nothing bound to a
// thread (no QObject, timer or executor): data, strings, lists. The caller hands over the value,
// and with it every reference it holds that is not shared with something still in use. Any thread.
#pragma once

#include "Platform/Runtime/QueuedPost.h"

#include <memory>
#include <type_traits>

namespace tessaroy::platform {

template<class T>
void releaseInBackground(T&& value)
{
    static_assert(!std::is_lvalue_reference_v<T>, "hand the value over with std::move");
    auto held = std::make_shared<std::decay_t<T>>(std::move(value));
    // Dropped inside the job: the closure itself may be destroyed wherever Qt lets it go.
    postToThreadPool([held = std::move(held)]() mutable { held.reset(); });
}

} // namespace tessaroy::platform
