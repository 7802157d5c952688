// Lets a large plain value go on the release thread, so freeing tens of thousands of layers or stored
// records never holds the main thread up. Only for values that own nothing bound to a thread (no
// QObject, timer or executor): data, strings, lists, and threads of their own that end when told and
// are joined there. The caller hands the value over, and with it every reference it holds that is
// not shared with something still in use. Any thread.
#pragma once

#include "Platform/Runtime/ReleaseThread.h"

#include <memory>
#include <type_traits>

namespace tessaroy::platform {

template<class T>
void releaseInBackground(T&& value)
{
    static_assert(!std::is_lvalue_reference_v<T>, "hand the value over with std::move");
    ReleaseThread::shared().release(std::make_shared<std::decay_t<T>>(std::move(value)));
}

} // namespace tessaroy::platform
