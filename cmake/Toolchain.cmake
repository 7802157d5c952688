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

set(TESSAROY_WARNINGS -Wall -Wextra -Wpedantic)
if(DEFINED ENV{CI} AND "$ENV{CI}" STREQUAL "true")
  list(APPEND TESSAROY_WARNINGS -Werror)
endif()
