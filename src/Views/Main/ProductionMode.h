// Which production area the main window shows below its toolbar: the live production layout or
// the virtual production screen. A plain value.
#pragma once

namespace tessaroy::views {

enum class ProductionMode { live, virtualStudio };

} // namespace tessaroy::views
