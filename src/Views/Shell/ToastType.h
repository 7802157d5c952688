// The kind of a toast: what it tells the user, with its symbol and colour.
#pragma once

#include <QColor>

#include <string_view>

namespace tessaroy::views {

enum class ToastType { success, error, info, warning };

std::string_view icon(ToastType type);
QColor color(ToastType type);

} // namespace tessaroy::views
