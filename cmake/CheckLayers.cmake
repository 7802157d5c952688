# Checks the includes of every source under src/ against the layer table, as each library is
# checked when the build is configured, and lists every wrong one; run by the `layers` test.
#
#   cmake -DTESSAROY_SOURCE_DIR=<repository> -P cmake/CheckLayers.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

file(GLOB_RECURSE files RELATIVE ${TESSAROY_SOURCE_DIR}/src
  ${TESSAROY_SOURCE_DIR}/src/*.h ${TESSAROY_SOURCE_DIR}/src/*.cpp)
get_property(folders GLOBAL PROPERTY TESSAROY_LAYER_FOLDERS)
foreach(file IN LISTS files)
  tessaroy_layer_owner(${file} owner)
  if(owner)
    string(REPLACE "/" "_" key "${owner}")
    list(APPEND files_${key} ${TESSAROY_SOURCE_DIR}/src/${file})
  endif()
endforeach()
set(wrong "")
foreach(folder IN LISTS folders)
  string(REPLACE "/" "_" key "${folder}")
  tessaroy_layer_wrong_includes(${folder} found ${files_${key}})
  list(APPEND wrong ${found})
endforeach()
tessaroy_fail_on_wrong_includes("${wrong}")
list(LENGTH files count)
message(STATUS "The includes of ${count} files under src/ point down the layers.")
