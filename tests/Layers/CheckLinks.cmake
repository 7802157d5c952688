# Runs the link check of one library folder as tessaroy_library() would:
#   cmake -DFOLDER=<folder> -DDEPS=<dep>|<dep>... -P CheckLinks.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Layers.cmake)

string(REPLACE "|" ";" deps "${DEPS}")
string(REPLACE "/" "_" key "${FOLDER}")
string(TOLOWER "tessaroy_${key}" target)
tessaroy_check_layer_links(${FOLDER} ${target} ${deps})
message(STATUS "src/${FOLDER} may link ${DEPS}")
