#include "Production/LayerStack.h"

namespace tessaroy::production {

LayerStack::LayerStack(std::vector<CompositedLayer> layers)
    : layers_(
        layers.empty() ? nullptr : std::make_shared<const std::vector<CompositedLayer>>(std::move(layers)))
{
}

LayerStack::LayerStack(std::initializer_list<CompositedLayer> layers)
    : LayerStack(std::vector<CompositedLayer>(layers))
{
}

const std::vector<CompositedLayer>& LayerStack::list() const
{
    static const std::vector<CompositedLayer> none;
    return layers_ ? *layers_ : none;
}

bool LayerStack::operator==(const LayerStack& other) const
{
    return layers_ == other.layers_ || list() == other.list();
}

} // namespace tessaroy::production
