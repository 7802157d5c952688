/*
 * Gives a toast's kind its symbol name and its colour, through two separate switches over the same
 * four kinds; a new kind needs a case in both.
 */
#include "Views/Shell/ToastType.h"

#include "Views/Style/TahoeDesign.h"

namespace tessaroy::views {

std::string_view icon(ToastType type)
{
    switch (type) {
    case ToastType::success:
        return "checkmark.circle.fill";
    case ToastType::error:
        return "xmark.circle.fill";
    case ToastType::info:
        return "info.circle.fill";
    case ToastType::warning:
        return "exclamationmark.triangle.fill";
    }
    // Reached only by a value outside the enumerators: the symbol name is then empty.
    return {};
}

QColor color(ToastType type)
{
    switch (type) {
    case ToastType::success:
        return TahoeDesign::SystemColors::green;
    case ToastType::error:
        return TahoeDesign::SystemColors::red;
    case ToastType::info:
        return TahoeDesign::SystemColors::blue;
    case ToastType::warning:
        return TahoeDesign::SystemColors::orange;
    }
    // As above, here with an invalid QColor.
    return {};
}

} // namespace tessaroy::views
