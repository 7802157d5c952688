// The layers of one stack as a value shared unchangeable by all who read it: the production, the
// panels, the bus compositors and the records encoder hold the same layers, and a copy costs a
// reference. An edit makes a new stack from the old one; readers keep theirs. A layer added on top
// goes into room the old stack left after its own layers when no other stack took that room first,
// so a long stack grows without being copied each time. Read like a vector of layers, in stored
// order. Made and replaced on the main thread; read from any thread.
#pragma once

#include "Production/CompositedLayer.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace tessaroy::production {

class LayerStack {
public:
    using value_type = CompositedLayer;
    using const_iterator = const CompositedLayer*;
    using iterator = const_iterator;

    LayerStack() = default;
    // Implicit: a list of layers is a stack.
    LayerStack(std::vector<CompositedLayer> layers);
    LayerStack(std::initializer_list<CompositedLayer> layers);

    // This stack with `layer` on top. Main thread.
    LayerStack with(CompositedLayer layer) const;
    // The layers as a list of their own, to edit.
    std::vector<CompositedLayer> copy() const { return {begin(), end()}; }

    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }
    const CompositedLayer* data() const { return layers_ ? layers_->data() : nullptr; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const CompositedLayer& operator[](std::size_t index) const { return data()[index]; }
    const CompositedLayer& at(std::size_t index) const;
    const CompositedLayer& front() const { return data()[0]; }
    const CompositedLayer& back() const { return data()[size_ - 1]; }

    // Equal layers in equal order; the same shared layers without looking at them.
    bool operator==(const LayerStack& other) const;
    // The very same layers, not an equal copy: what was learnt of one holds for the other.
    bool sharesLayersWith(const LayerStack& other) const
    {
        return layers_ == other.layers_ && size_ == other.size_;
    }

private:
    LayerStack(std::shared_ptr<std::vector<CompositedLayer>> layers, std::size_t size);

    // Never moved once shared: layers are only added within its capacity, after every stack's end.
    std::shared_ptr<std::vector<CompositedLayer>> layers_;
    std::size_t size_ = 0;
};

} // namespace tessaroy::production
