# Sanitizer builds: TESSAROY_SANITIZE=address,undefined or TESSAROY_SANITIZE=thread, each in a
# build folder of its own (`make test-sanitize`, `make test-thread`).

set(TESSAROY_SANITIZE "" CACHE STRING "Sanitizers to build with: address,undefined or thread")

if(TESSAROY_SANITIZE)
  set(flags -fsanitize=${TESSAROY_SANITIZE} -fno-omit-frame-pointer)
  if(TESSAROY_SANITIZE MATCHES "undefined")
    # A report fails the test that caused it instead of scrolling past.
    list(APPEND flags -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${flags})
  add_link_options(-fsanitize=${TESSAROY_SANITIZE})
endif()

# ifunc resolvers run before the thread sanitizer's runtime is set up, and GCC gives the resolver
# behind [[gnu::target_clones]] the same function entry and exit hooks as any function: only those
# hooks are turned off for such files; their memory accesses stay checked.
function(tessaroy_sanitizer_source_options)
  if(NOT TESSAROY_SANITIZE MATCHES "thread")
    return()
  endif()
  foreach(source ${ARGN})
    if(source MATCHES "\\.cpp$")
      file(STRINGS ${source} clones REGEX "gnu::target_clones" LIMIT_COUNT 1)
      if(clones)
        set_property(SOURCE ${source} APPEND PROPERTY COMPILE_OPTIONS
          --param=tsan-instrument-func-entry-exit=0)
      endif()
    endif()
  endforeach()
endfunction()

# What the tests of a sanitizer build run with: every report fails its test, and the reports that
# remain accepted are named, each with its reason, in tests/Sanitizers/.
set(TESSAROY_SANITIZER_ENVIRONMENT "")
if(TESSAROY_SANITIZE MATCHES "address")
  set(suppressions ${PROJECT_SOURCE_DIR}/tests/Sanitizers/leak.supp)
  list(APPEND TESSAROY_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1"
    "LSAN_OPTIONS=suppressions=${suppressions}:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1")
elseif(TESSAROY_SANITIZE MATCHES "thread")
  set(suppressions ${PROJECT_SOURCE_DIR}/tests/Sanitizers/thread.supp)
  # Tests start children while our threads run; without die_after_fork=0 the sanitizer ends the
  # test at that fork, before any report. The system libraries (Qt, glib, D-Bus, FFmpeg) are not
  # instrumented: what they do inside is not checked, only what our code does with them.
  list(APPEND TESSAROY_SANITIZER_ENVIRONMENT
    "TSAN_OPTIONS=suppressions=${suppressions}:print_suppressions=0:second_deadlock_stack=1:die_after_fork=0:ignore_noninstrumented_modules=1"
    # Several times slower than a plain build, more so beside other builds: the tests' bounds grow.
    "TESSAROY_TEST_TIME_SCALE=4")
endif()
