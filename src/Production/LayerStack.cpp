#include "Production/LayerStack.h"

#include <algorithm>
#include <stdexcept>

namespace tessaroy::production {

LayerStack::LayerStack(std::vector<CompositedLayer> layers)
    : LayerStack(
        layers.empty() ? nullptr : std::make_shared<std::vector<CompositedLayer>>(std::move(layers)), 0)
{
    size_ = layers_ ? layers_->size() : 0;
}

LayerStack::LayerStack(std::initializer_list<CompositedLayer> layers)
    : LayerStack(std::vector<CompositedLayer>(layers))
{
}

LayerStack::LayerStack(std::shared_ptr<std::vector<CompositedLayer>> layers, std::size_t size)
    : layers_(std::move(layers))
    , size_(size)
{
}

LayerStack LayerStack::with(CompositedLayer layer) const
{
    // The room after this stack's layers is free while no other stack ends there.
    if (layers_ && layers_->size() == size_ && size_ < layers_->capacity()) {
        layers_->push_back(std::move(layer));
        return LayerStack(layers_, size_ + 1);
    }
    // Room for as many again, up to a thousand more: a long stack is copied once per thousand adds.
    auto grown = std::make_shared<std::vector<CompositedLayer>>();
    grown->reserve(size_ + 1 + std::clamp<std::size_t>(size_, 16, 1024));
    grown->insert(grown->end(), begin(), end());
    grown->push_back(std::move(layer));
    return LayerStack(std::move(grown), size_ + 1);
}

const CompositedLayer& LayerStack::at(std::size_t index) const
{
    if (index >= size_)
        throw std::out_of_range("LayerStack::at");
    return data()[index];
}

bool LayerStack::operator==(const LayerStack& other) const
{
    return sharesLayersWith(other) || std::ranges::equal(*this, other);
}

} // namespace tessaroy::production
