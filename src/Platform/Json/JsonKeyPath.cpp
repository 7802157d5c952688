/*
 * Writes a path from the root down by recursing through the parents first.
 */
#include "Platform/Json/JsonKeyPath.h"

#include <fmt/format.h>

namespace tessaroy::platform {

std::string JsonKeyPath::toString() const
{
    if (!m_parent)
        return {};
    std::string text = m_parent->toString();
    if (m_isIndex)
        return text + fmt::format("[{}]", m_index);
    // A key directly under the root gets no leading dot.
    if (!text.empty())
        text += '.';
    return text.append(m_key);
}

} // namespace tessaroy::platform
