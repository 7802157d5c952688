// Where a value sits inside a JSON document ("layers[2].transform.scaleY"), for error texts.
// A path is a chain of segments living on the decoder's stack: each child refers to its parent,
// so building one costs nothing and the text is made only when an error is reported.
// Owned by the caller's stack frame; any thread, but never outliving its parent.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaroy::platform {

class JsonKeyPath {
public:
    JsonKeyPath() = default;

    JsonKeyPath child(std::string_view key) const { return JsonKeyPath(this, key, 0); }
    JsonKeyPath child(std::size_t index) const { return JsonKeyPath(this, {}, index); }

    // Dotted keys with bracketed list indices; empty for the document root.
    std::string toString() const;

private:
    JsonKeyPath(const JsonKeyPath* parent, std::string_view key, std::size_t index)
        : m_parent(parent)
        , m_key(key)
        , m_index(index)
        , m_isIndex(key.empty())
    {
    }

    const JsonKeyPath* m_parent = nullptr;
    std::string_view m_key;
    std::size_t m_index = 0;
    bool m_isIndex = false;
};

} // namespace tessaroy::platform
