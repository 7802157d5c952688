// The layers of one stack as a value shared unchangeable by all who read it: the production, the
// panels, the bus compositors and the records encoder hold the same layers, and a copy costs a
// reference. An edit makes a new stack from the old one; readers keep theirs. Read like a vector
// of layers, in stored order. Made and replaced on the main thread; read from any thread.
#pragma once

#include "Production/CompositedLayer.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace tessaroy::production {

class LayerStack {
public:
    using value_type = CompositedLayer;
    using const_iterator = std::vector<CompositedLayer>::const_iterator;
    using iterator = const_iterator;

    LayerStack() = default;
    // Implicit: a list of layers is a stack.
    LayerStack(std::vector<CompositedLayer> layers);
    LayerStack(std::initializer_list<CompositedLayer> layers);

    const std::vector<CompositedLayer>& list() const;
    const_iterator begin() const { return list().begin(); }
    const_iterator end() const { return list().end(); }
    const CompositedLayer* data() const { return list().data(); }
    std::size_t size() const { return list().size(); }
    bool empty() const { return list().empty(); }
    const CompositedLayer& operator[](std::size_t index) const { return list()[index]; }
    const CompositedLayer& at(std::size_t index) const { return list().at(index); }
    const CompositedLayer& front() const { return list().front(); }
    const CompositedLayer& back() const { return list().back(); }

    // Equal layers in equal order; the same shared layers without looking at them.
    bool operator==(const LayerStack& other) const;
    // The very same layers, not an equal copy: what was learnt of one holds for the other.
    bool sharesLayersWith(const LayerStack& other) const { return layers_ == other.layers_; }

private:
    std::shared_ptr<const std::vector<CompositedLayer>> layers_;
};

} // namespace tessaroy::production
