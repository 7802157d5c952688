# One static library per source folder, one GoogleTest executable per test folder.
#
#   tessaroy_library(<name> [DEPS <targets>...])   in src/<Folder>/CMakeLists.txt
#   tessaroy_tests(<name> [DEPS <targets>...])     in tests/<Folder>/CMakeLists.txt
#
# A library takes every source below its folder except those under a subfolder that is a
# library of its own (has its own CMakeLists.txt), so kind subfolders such as v4l2/ or
# fake/ stay part of their parent. Each library is checked against the layer table of
# cmake/Layers.cmake.

function(_tessaroy_folder_sources out)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB_RECURSE nested LIST_DIRECTORIES false RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file IN LISTS nested)
    get_filename_component(sub ${list_file} DIRECTORY)
    list(FILTER found EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Each compile parses Qt, the standard library and our headers anew, which takes longer than most
# of our files themselves: compiling a target's files a few at a time in one unity source takes
# almost half off a clean build (docs/Build.md). Names a file keeps to itself (anonymous namespaces,
# statics) must therefore be unique within its target. A source with options of its own compiles
# alone.
option(TESSAROY_UNITY_BUILD "Compile each target's sources in batches of TESSAROY_UNITY_BATCH_SIZE" ON)
set(TESSAROY_UNITY_BATCH_SIZE 16 CACHE STRING "How many sources one unity source of a target holds")

# A file with a pragma at file level compiles alone: the pragma would reach the files after it in
# the batch.
function(_tessaroy_unity_exclusions)
  foreach(source ${ARGN})
    if(source MATCHES "\\.cpp$")
      file(STRINGS ${source} alone REGEX "^#pragma " LIMIT_COUNT 1)
      if(alone)
        set_property(SOURCE ${source} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
endfunction()

function(tessaroy_target_defaults target)
  target_compile_options(${target} PRIVATE ${TESSAROY_WARNINGS})
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
  if(TESSAROY_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TESSAROY_UNITY_BATCH_SIZE})
    # GCC takes a class defined in a .cpp that a unity source includes for one of a header, and
    # warns when it holds a type without linkage (a lambda, a type of the file's anonymous
    # namespace), as a coroutine's frame does: two sources including that header would define it
    # differently. A unity source is the only one to include its files, so the warning is empty
    # here; the build without batches still gives it for real headers.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    get_target_property(sources ${target} SOURCES)
    _tessaroy_unity_exclusions(${sources})
  endif()
endfunction()

function(tessaroy_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  _tessaroy_folder_sources(sources)
  # The layers are those of the product; test-side libraries (fuzz targets) may use any of them.
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT folder MATCHES "^\\.\\./")
    tessaroy_check_layer_links(${folder} tessaroy_${name} ${ARG_DEPS})
    tessaroy_check_layer_includes(${folder} ${sources})
  endif()
  tessaroy_sanitizer_source_options(${sources})
  add_library(tessaroy_${name} STATIC ${sources})
  target_include_directories(tessaroy_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(tessaroy_${name} PUBLIC Qt6::Core ${ARG_DEPS})
  tessaroy_target_defaults(tessaroy_${name})
endfunction()

function(tessaroy_tests name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS" ${ARGN})
  _tessaroy_folder_sources(sources)
  set(target tessaroy_${name}_tests)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE tessaroy_test_support ${ARG_DEPS})
  tessaroy_target_defaults(${target})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(TESSAROY_SANITIZE)
    # A sanitized program runs several times slower.
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 4")
  endif()
  add_test(NAME ${name} COMMAND ${target})
  set(environment QT_QPA_PLATFORM=offscreen TESSAROY_SOURCE_DIR=${PROJECT_SOURCE_DIR}
    TESSAROY_BINARY_DIR=${PROJECT_BINARY_DIR} ${TESSAROY_SANITIZER_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}")
endfunction()

# Adds each listed subfolder that holds a CMakeLists.txt.
macro(tessaroy_add_folders)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()
