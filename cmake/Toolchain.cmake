# Compiler speed-ups and warnings shared by every target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # ccache shares the cache between clones in other folders only with paths relative to the
  # checkout and without the build folder in the hash (debug info then names the folder of the
  # first clone). Precompiled headers are not used for the same reason: their generated header
  # names its folder, so no clone could share another's compiles.
  set(TESSAROY_CCACHE ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
    CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${TESSAROY_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TESSAROY_CCACHE})
endif()

# Line tables are enough for backtraces, debuggers' stepping and sanitizer reports, and take about a
# quarter less compile time than full debug info.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
  add_link_options(-fuse-ld=mold)
endif()

# Cached, so the re-configures that ninja starts on its own keep what the first configure chose.
if(DEFINED ENV{CI} AND "$ENV{CI}" STREQUAL "true")
  set(warnings_as_errors_default ON)
else()
  set(warnings_as_errors_default OFF)
endif()
option(TESSAROY_WARNINGS_AS_ERRORS "Fail the build on any compiler warning (on by default under CI)"
  ${warnings_as_errors_default})
set(TESSAROY_WARNINGS -Wall -Wextra -Wpedantic)
if(TESSAROY_WARNINGS_AS_ERRORS)
  list(APPEND TESSAROY_WARNINGS -Werror)
endif()
