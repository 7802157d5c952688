// What one kernel dispatch is given: textures by index and a small inline parameter block, like the
// argument table of a GPU compute encoder. Plain value type, filled on the encoding thread.
#pragma once

#include "Platform/Gfx/Texture.h"

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace tessaroy::platform {

struct KernelArguments {
    std::vector<SharedTexture> textures;
    std::vector<std::byte> bytes;

    void setTexture(SharedTexture texture, std::size_t index)
    {
        if (textures.size() <= index)
            textures.resize(index + 1);
        textures[index] = std::move(texture);
    }
    Texture* texture(std::size_t index) const
    {
        return index < textures.size() ? textures[index].get() : nullptr;
    }

    template<typename T>
    void setBytes(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes.resize(sizeof(T));
        std::memcpy(bytes.data(), &value, sizeof(T));
    }
    // False when the block is missing or of another size.
    template<typename T>
    bool readBytes(T& value) const
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (bytes.size() != sizeof(T))
            return false;
        std::memcpy(&value, bytes.data(), sizeof(T));
        return true;
    }
};

} // namespace tessaroy::platform
