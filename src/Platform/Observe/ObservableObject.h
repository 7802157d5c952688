// Base of a main-thread object whose views redraw when it is about to change: every published
// property of it (and the object itself, at the points it chooses) sends `objectWillChange`
// before the new state is stored. Owned by whoever creates the manager; main thread only.
#pragma once

#include "Platform/Observe/Signal.h"

namespace tessaroy::platform {

class ObservableObject {
public:
    ObservableObject() = default;
    ObservableObject(const ObservableObject&) = delete;
    ObservableObject& operator=(const ObservableObject&) = delete;
    virtual ~ObservableObject() = default;

    Signal<> objectWillChange;
};

} // namespace tessaroy::platform
