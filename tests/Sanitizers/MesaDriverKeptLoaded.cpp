// The GL libraries open Mesa's software driver for a display and close it again at its end; once
// it is unloaded, LeakSanitizer no longer scans its globals, and everything the driver keeps there
// until the end of the program (its screens, its configs) shows as leaked from an unknown module.
// Test programs that draw through that driver (LIBGL_ALWAYS_SOFTWARE set) open it here once more,
// never to be unloaded, before any display is: the GL libraries then use this same copy, and the
// leak check sees the driver's memory as still held by it.
#include <dlfcn.h>
#include <stdlib.h>

namespace {

[[gnu::constructor]] void keepMesaSoftwareDriverLoaded()
{
    if (getenv("LIBGL_ALWAYS_SOFTWARE"))
        dlopen(TESSAROY_MESA_SOFTWARE_DRIVER, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
}

} // namespace
